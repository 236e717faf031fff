#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Vector2;

class HitTest : public uitest::UiScene {};

TEST_F(HitTest, CoveredUncoveredInactiveAndLabels) {
  Panel("panel", {100, 100, 400, 400});
  Panel("hidden", {600, 100, 200, 200}).gameObject().SetActive(false);
  auto& off = Panel("disabled image", {600, 400, 200, 200});
  off.SetEnabled(false);
  auto& label = Box("label", {600, 700, 300, 100}).gameObject().AddComponent<engine::UiText>();
  label.SetText("Score 12");
  auto& blocker = Panel("clear blocker", {100, 900, 200, 200});
  blocker.SetColor(engine::Color::Clear());
  // A child far outside its inactive parent hides with it.
  auto& parent = Box("inactive parent", {0, 1500, 50, 50});
  Panel("child of inactive", {600, 1500, 100, 100}, &parent.transform());
  parent.gameObject().SetActive(false);
  ui.UpdateLayout();

  struct Case {
    Vector2 at;
    bool overUi;
    const char* what;
  };
  const std::vector<Case> cases = {
      {{300, 300}, true, "inside the panel"},
      {{100, 100}, true, "its bottom-left corner"},
      {{500, 300}, false, "just right of it"},
      {{50, 50}, false, "play field"},
      {{700, 200}, false, "an inactive image"},
      {{700, 500}, false, "a disabled image"},
      {{700, 750}, false, "a label lets touches through"},
      {{200, 1000}, true, "a transparent image still blocks"},
      {{650, 1550}, false, "child of an inactive parent"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui.IsPointerOverUI(c.at), c.overUi) << c.what;
  }
}

TEST_F(HitTest, TheTopmostOfOverlappingWidgetsTakesThePress) {
  auto& below = ButtonAt("below", {100, 100, 300, 300});
  auto& above = ButtonAt("above", {300, 300, 300, 300});
  // A later sibling's child is drawn, and hit, above the earlier sibling.
  auto& holder = Box("holder", {0, 0, 1080, 1920});
  auto& top = ButtonAt("top", {150, 150, 50, 50}, &holder.transform());
  ui.UpdateLayout();
  EXPECT_EQ(ui.WidgetAt({350, 350}), &above);
  EXPECT_EQ(ui.WidgetAt({200, 200}), &below);
  EXPECT_EQ(ui.WidgetAt({160, 160}), &top);
  EXPECT_EQ(ui.WidgetAt({1000, 1000}), nullptr);
  // The holder has no graphic: around the little button the touch reaches what lies below.
  EXPECT_TRUE(ui.IsPointerOverUI(Vector2{120, 120}));

  above.transform().SetAsFirstSibling();
  ui.UpdateLayout();
  EXPECT_EQ(ui.WidgetAt({350, 350}), &below);
}

TEST_F(HitTest, AsksByTheTouchsPlaceInThisFramesListNotItsFingerId) {
  Panel("panel", {100, 100, 400, 400});
  input.InjectPress({800, 800}, 5);  // first down: index 0, finger 5, on the play field
  input.InjectPress({200, 200}, 3);  // second: index 1, finger 3, on the panel
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 5);
  EXPECT_FALSE(ui.IsPointerOverUI(0));
  EXPECT_TRUE(ui.IsPointerOverUI(1));
  EXPECT_FALSE(ui.IsPointerOverUI(2));
  EXPECT_FALSE(ui.IsPointerOverUI(-1));
}

// Records what the hit test says after this frame's clicks ran (late in the frame).
class LateProbe : public engine::Component {
 public:
  explicit LateProbe(engine::UiSystem& system) : ui(system) {}
  void LateUpdate() override {
    answers.clear();
    for (int i = 0; i < 2; ++i) {
      answers.push_back(ui.IsPointerOverUI(i));
    }
  }
  engine::UiSystem& ui;
  std::vector<bool> answers;
};

TEST_F(HitTest, ClicksOfThisFrameDoNotChangeWhatThisFramesTouchesHit) {
  auto& open = ButtonAt("open menu", {100, 100, 200, 200});
  auto& menu = Panel("menu", {0, 0, 1080, 1920});
  auto& menuButton = ButtonAt("menu button", {700, 1200, 200, 200}, &menu.transform());
  int menuClicks = 0;
  menuButton.onClick.Add([&] { ++menuClicks; });
  menu.gameObject().SetActive(false);
  open.onClick.Add([&] { menu.gameObject().SetActive(true); });
  auto& probe = engine.scene().CreateObject("probe").AddComponent<LateProbe>(ui);

  Press({200, 200}, 0);
  // Finger 0 lifts on "open menu" while finger 1 lands on the play field, where the menu's
  // button is about to appear.
  input.InjectRelease({200, 200}, 0);
  input.InjectPress({800, 1300}, 1);
  Frame();
  EXPECT_TRUE(menu.gameObject().activeSelf());
  EXPECT_EQ(probe.answers, (std::vector<bool>{true, false}));
  EXPECT_FALSE(menuButton.isPressed()) << "the press came before the menu";

  Frame();  // the menu stands now
  EXPECT_TRUE(ui.IsPointerOverUI(0));
  Release({800, 1300}, 1);
  EXPECT_EQ(menuClicks, 0);
}

TEST_F(HitTest, AMenuClosedByAClickStillCoversThisFrame) {
  auto& menu = Panel("menu", {0, 0, 1080, 1920});
  auto& close = ButtonAt("close", {100, 100, 200, 200}, &menu.transform());
  close.onClick.Add([&] { menu.gameObject().SetActive(false); });
  auto& probe = engine.scene().CreateObject("probe").AddComponent<LateProbe>(ui);
  Press({200, 200}, 0);
  input.InjectRelease({200, 200}, 0);
  input.InjectPress({800, 800}, 1);
  Frame();
  EXPECT_FALSE(menu.gameObject().activeSelf());
  EXPECT_EQ(probe.answers, (std::vector<bool>{true, true}));
  Frame();
  EXPECT_FALSE(ui.IsPointerOverUI(0));
}

}  // namespace
