/*
 * Checks a grid of 100 buttons inside a scrolling viewport: cell placement, clipping of touches,
 * and dragging against clicking. The fixture makes the viewport, puts the grid in it as the scroll
 * content, adds the buttons and lays everything out once, so tests start with current rectangles.
 * A clicked button appends its level number to a shared list, which tells a test whether a gesture
 * ended as a click. Scrolling moves the buttons, so a rectangle has to be read again before the
 * next touch.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::GridLayout;
using engine::ScrollView;
using engine::UiRect;

// The level grid: 100 stage buttons of 180 × 180 in five columns, scrolled in a viewport.
class LevelGrid : public uitest::UiScene {
 protected:
  LevelGrid() {
    auto& viewport = Box("viewport", {90, 200, 900, 1000});
    scroll = &viewport.gameObject().AddComponent<ScrollView>();
    auto& content = engine::UiBuilder::CreateElement("grid", viewport.transform());
    grid = &content.gameObject().AddComponent<GridLayout>();
    grid->SetCellSize({160, 160});
    grid->SetSpacing({20, 20});
    grid->SetPadding({10, 10, 10, 10});
    grid->SetConstraint(GridLayout::Constraint::FixedColumnCount, 5);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    grid->SetFitHeight(true);
    scroll->SetContent(&content);
    for (int i = 0; i < 100; ++i) {
      auto& b = engine::UiBuilder::CreateButton("Level " + std::to_string(i + 1),
                                                content.transform(), std::to_string(i + 1));
      // i is captured by copy, so each button keeps its own number after the loop ends.
      b.onClick.Add([this, i] { clicked.push_back(i + 1); });
      buttons.push_back(&b);
    }
    ui.UpdateLayout();
  }
  // Levels count from 1 and the vector from 0; level 0 would wrap to a huge index, so pass 1 to
  // 100.
  UiRect RectOf(int level) {
    return buttons[static_cast<std::size_t>(level - 1)]->rectTransform()->rect();
  }

  ScrollView* scroll = nullptr;
  GridLayout* grid = nullptr;
  std::vector<engine::Button*> buttons;
  std::vector<int> clicked;
};

TEST_F(LevelGrid, CellsFillRowsFromTheTopLeftAndTheGridFitsItsRows) {
  // Block of five cells: 5 × 160 + 4 × 20 = 880 wide, centred in 900 − 20 of padding.
  const UiRect first = RectOf(1);
  EXPECT_FLOAT_EQ(first.x, 90 + 10 + 0);
  EXPECT_FLOAT_EQ(first.yMax(), 1200 - 10);
  EXPECT_FLOAT_EQ(first.width, 160);
  EXPECT_FLOAT_EQ(RectOf(2).x, first.x + 180);
  EXPECT_FLOAT_EQ(RectOf(6).x, first.x);
  EXPECT_FLOAT_EQ(RectOf(6).yMax(), first.yMax() - 180);
  // 20 rows: 20 × 160 + 19 × 20 + 20 of padding.
  EXPECT_FLOAT_EQ(grid->rectTransform()->rect().height, 3600);
  EXPECT_FLOAT_EQ(scroll->maxScrollOffset(), 3600 - 1000);

  buttons[4]->gameObject().SetActive(false);  // inactive children leave no hole
  ui.UpdateLayout();
  // Level 5 keeps the rectangle it had when it was switched off, so the two x values match once
  // Level 6 has moved into its cell.
  EXPECT_FLOAT_EQ(RectOf(6).x, RectOf(5).x);
  EXPECT_FLOAT_EQ(RectOf(6).yMax(), first.yMax());
}

TEST_F(LevelGrid, TheViewportClipsTouchesAndADragScrollsInsteadOfClicking) {
  // Level 31 (row 7) lies below the viewport's bottom edge: not reachable.
  const UiRect hidden = RectOf(31);
  // The top of row 7 is at 1190 − 6 × 180 = 110, below the viewport's bottom at 200.
  ASSERT_LT(hidden.yMax(), 200);
  EXPECT_EQ(ui.WidgetAt(hidden.center()), nullptr);
  EXPECT_FALSE(ui.IsPointerOverUI(hidden.center()));
  EXPECT_FALSE(ui.FindWidget("Level 31").has_value());
  // Between two cells the viewport itself takes the touch.
  EXPECT_TRUE(ui.IsPointerOverUI(engine::Vector2{RectOf(1).xMax() + 10, RectOf(1).center().y}));

  const engine::Vector2 start = RectOf(1).center();
  Press(start);
  input.InjectMove({start.x, start.y + 10});
  Frame();
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0) << "under the threshold: still a press";
  EXPECT_TRUE(buttons[0]->isPressed());
  input.InjectMove({start.x, start.y + 400});
  Frame();
  // The offset counts from the press point, including the first 10 units that did not yet scroll.
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 400);
  EXPECT_FALSE(buttons[0]->isPressed());
  Release({start.x, start.y + 400});
  EXPECT_TRUE(clicked.empty());

  // Level 31 came up into view: tap it.
  ASSERT_TRUE(ui.FindWidget("Level 31").has_value());
  Tap(RectOf(31).center());
  EXPECT_EQ(clicked, (std::vector<int>{31}));

  // Dragging past the ends stops there.
  Press(RectOf(31).center());
  input.InjectMove({start.x, -5000});
  Frame();
  Release({start.x, -5000});
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0);
  scroll->SetScrollOffset(1e6f);
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 2600);
}

}  // namespace
