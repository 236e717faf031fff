/*
 * Checks how a dropdown keeps its index within its options, mirrors the choice in a caption and
 * lets a touch pick from a popup list. The Choice fixture builds one dropdown and records each
 * reported value in changes, so a test can compare the whole run of notifications at its end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Dropdown;

class Choice : public uitest::UiScene {
 protected:
  Choice() {
    auto& o = Panel("Country", {100, 1000, 300, 100}).gameObject();
    dropdown = &o.AddComponent<Dropdown>();
    caption = &engine::UiBuilder::CreateText("Caption", o.transform(), "");
    dropdown->SetCaptionText(caption);
    dropdown->onValueChanged.Add([this](int v) { changes.push_back(v); });
  }
  // The label is one ahead of the index: option 172 reads "+173".
  static std::vector<std::string> Codes(int n) {
    std::vector<std::string> codes;
    for (int i = 0; i < n; ++i) {
      codes.push_back("+" + std::to_string(i + 1));
    }
    return codes;
  }

  Dropdown* dropdown = nullptr;
  engine::UiText* caption = nullptr;
  std::vector<int> changes;
};

TEST_F(Choice, TheIndexIsClampedToTheList) {
  EXPECT_EQ(dropdown->value(), 0);
  dropdown->SetValue(3);
  EXPECT_EQ(dropdown->value(), 0) << "no options: 0";
  dropdown->SetOptions({"+1", "+65", "+852"});
  struct Case {
    int set;
    int value;
  };
  for (const Case& c : std::vector<Case>{{2, 2}, {500, 2}, {-3, 0}, {1, 1}}) {
    dropdown->SetValue(c.set);
    EXPECT_EQ(dropdown->value(), c.value) << c.set;
  }
  EXPECT_EQ(caption->text(), "+65");
  dropdown->SetValue(2);
  dropdown->SetOptions({"+1", "+7"});
  EXPECT_EQ(dropdown->value(), 1) << "a shorter list moves the choice onto it";
  dropdown->SetValueWithoutNotify(0);
  EXPECT_EQ(caption->text(), "+1");
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->text(), "");
  // The loop reports 2, 0 and 1, as 500 clamps to the 2 already chosen. SetValue(2) adds 2 and the
  // shorter list adds 1. The silent set to 0 reports nothing, and clearing finds the index at 0
  // already.
  EXPECT_EQ(changes, (std::vector<int>{2, 0, 1, 2, 1}));
}

TEST_F(Choice, ThePopupScrollsAHundredsLongListAndPicksWhatIsTapped) {
  dropdown->SetOptions(Codes(240));
  dropdown->SetValueWithoutNotify(175);
  // The dropdown covers x 100 to 400 and y 1000 to 1100, so this tap opens it.
  Tap({200, 1050});
  ASSERT_TRUE(dropdown->isExpanded());
  Frame();
  // It opens scrolled to the choice: item 175 is on screen and can be tapped.
  auto selected = ui.FindWidget("Country Item 175");
  ASSERT_TRUE(selected.has_value());
  EXPECT_TRUE(selected->reachable);
  EXPECT_FALSE(ui.FindWidget("Country Item 0").has_value()) << "scrolled out of view";

  // Drag the list down by three items and pick what came into view.
  engine::ScrollView* list = dropdown->popupScrollView();
  ASSERT_NE(list, nullptr);
  const float before = list->scrollOffset();
  const engine::Vector2 start{selected->rect.x + 20, selected->rect.y + 20};
  Press(start);
  for (int step = 1; step <= 4; ++step) {
    // Four moves of 78 make 312, one per frame. Y grows upward, so a falling y drags down.
    input.InjectMove({start.x, start.y - 78.0f * step});
    Frame();
  }
  // Lifts where the last move ended, so the release adds no distance.
  Release({start.x, start.y - 312.0f});
  // The list follows the finger one to one, with nothing lost to telling a drag from a tap.
  EXPECT_NEAR(list->scrollOffset(), before - 312.0f, 0.5f);
  EXPECT_EQ(dropdown->value(), 175) << "a drag is no tap";
  EXPECT_TRUE(dropdown->isExpanded());

  auto upper = ui.FindWidget("Country Item 172");
  ASSERT_TRUE(upper.has_value());
  Tap({upper->rect.x + upper->rect.width / 2, upper->rect.y + upper->rect.height / 2});
  EXPECT_EQ(dropdown->value(), 172);
  EXPECT_EQ(caption->text(), "+173");
  EXPECT_FALSE(dropdown->isExpanded());
  // The opening choice of 175 was set silently and is absent here.
  EXPECT_EQ(changes, (std::vector<int>{172}));
}

TEST_F(Choice, ATapOutsideTheListClosesItUnchanged) {
  dropdown->SetOptions(Codes(3));
  Tap({200, 1050});
  ASSERT_TRUE(dropdown->isExpanded());
  Tap({900, 1800});
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_TRUE(changes.empty());
}

}  // namespace
