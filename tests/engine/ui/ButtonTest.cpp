/*
 * Drives buttons, toggles and toggle groups with injected touches, then checks which callbacks
 * ran, in what order, and how the widgets look. Callbacks record into local counters and vectors
 * that the test compares afterwards. Simple gestures go through the fixture's Press, Release and
 * Tap; moves, cancels and second fingers are injected through input and followed by a Frame.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Color;
using engine::Vector2;

class Clicks : public uitest::UiScene {};

TEST_F(Clicks, CallbacksRunInTheOrderTheyWereAdded) {
  auto& button = ButtonAt("button", {100, 100, 200, 200});
  std::vector<std::string> calls;
  engine::LogCapture log;
  button.onClick.Add([&] { calls.push_back("first"); });
  button.onClick.Add([&] {
    calls.push_back("second");
    // Adding to the list while it is being run must not disturb the running click; the new
    // callback waits for the next one.
    button.onClick.Add([&] { calls.push_back("added while running"); });
  });
  button.onClick.Add([&] {
    calls.push_back("third");
    // The exception must stay inside this callback: it is logged as an error and the fourth still
    // runs.
    throw std::runtime_error("broken");
  });
  button.onClick.Add([&] { calls.push_back("fourth"); });
  Tap({150, 150});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third", "fourth"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken"));
  calls.clear();
  Tap({150, 150});
  // This is the callback added by the first tap. The second tap adds another, which waits in its
  // turn.
  EXPECT_EQ(calls.back(), "added while running");
}

TEST_F(Clicks, AClickIsPressAndReleaseOverTheSameButton) {
  auto& a = ButtonAt("a", {100, 100, 200, 200});
  auto& b = ButtonAt("b", {400, 100, 200, 200});
  int clicksA = 0;
  int clicksB = 0;
  a.onClick.Add([&] { ++clicksA; });
  b.onClick.Add([&] { ++clicksB; });

  Press({150, 150});
  EXPECT_TRUE(a.isPressed());
  // Button a spans x 100 to 300 and b spans 400 to 600, so this release is over b.
  Release({450, 150});
  EXPECT_EQ(clicksA + clicksB, 0) << "pressed on a, released on b";
  EXPECT_FALSE(a.isPressed());

  Press({450, 150});
  // (900, 900) is over neither button, but the press still belongs to b while the finger is away.
  input.InjectMove({900, 900});
  Frame();
  input.InjectMove({460, 160});
  Frame();
  Release({460, 160});
  EXPECT_EQ(clicksB, 1) << "wandered off and came back before the release";

  Press({150, 150});
  input.InjectCancel();
  Frame();
  EXPECT_EQ(clicksA, 0) << "the system took the touch away";

  Press({900, 900});
  Release({150, 150});
  EXPECT_EQ(clicksA, 0) << "pressed on the play field";
}

// Each finger holds its own button. Lifting finger 1 first shows that clicks follow the order of
// the releases, not of the presses.
TEST_F(Clicks, TwoFingersOnTwoButtonsClickEach) {
  auto& a = ButtonAt("a", {100, 100, 200, 200});
  auto& b = ButtonAt("b", {400, 100, 200, 200});
  std::vector<std::string> order;
  a.onClick.Add([&] { order.push_back("a"); });
  b.onClick.Add([&] { order.push_back("b"); });
  input.InjectPress({150, 150}, 0);
  input.InjectPress({450, 150}, 1);
  Frame();
  input.InjectRelease({450, 150}, 1);
  Frame();
  input.InjectRelease({150, 150}, 0);
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST_F(Clicks, ADisabledButtonTakesNoClickButStillCoversThePlayField) {
  auto& button = ButtonAt("button", {100, 100, 200, 200});
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  button.SetInteractable(false);
  Press({150, 150});
  // The argument is the touch's index in the frame's list. A disabled button still counts as UI,
  // so a touch on it does not fall through to the play field.
  EXPECT_TRUE(ui.IsPointerOverUI(0));
  EXPECT_FALSE(button.isPressed());
  Release({150, 150});
  EXPECT_EQ(clicks, 0);

  // Disabled while held: the release clicks nothing.
  button.SetInteractable(true);
  Press({150, 150});
  button.SetInteractable(false);
  Release({150, 150});
  EXPECT_EQ(clicks, 0);
}

TEST_F(Clicks, TheLookFollowsTheState) {
  auto& button = ButtonAt("button", {100, 100, 200, 200});
  auto& image = *button.gameObject().GetComponent<engine::UiImage>();
  engine::Selectable::Colors colors;
  colors.pressed = Color{0.5f, 0.5f, 0.5f, 1.0f};
  colors.disabled = Color{0.2f, 0.2f, 0.2f, 0.5f};
  button.SetColors(colors);
  EXPECT_EQ(image.stateTint(), colors.normal);
  Press({150, 150});
  EXPECT_EQ(image.stateTint(), colors.pressed);
  Release({150, 150});
  EXPECT_EQ(image.stateTint(), colors.normal);
  button.SetInteractable(false);
  EXPECT_EQ(image.stateTint(), colors.disabled);

  engine::Sprite pressedSprite(nullptr, {0, 0, 10, 10}, 1.0f);
  button.SetInteractable(true);
  button.SetTransition(engine::Selectable::Transition::SpriteSwap);
  button.SetSprites({&pressedSprite, nullptr});
  // In sprite mode the state tint is plain white, so no colour of the tint mode lingers.
  EXPECT_EQ(image.stateTint(), Color::White());
  Press({150, 150});
  EXPECT_EQ(image.activeSprite(), &pressedSprite);
  Release({150, 150});
  // Null means that no state sprite is in force.
  EXPECT_EQ(image.activeSprite(), nullptr);
}

class Toggles : public uitest::UiScene {};

TEST_F(Toggles, ClickFlipsAndNotifiesSetWithoutNotifyDoesNot) {
  auto& o = Panel("sound", {100, 100, 200, 200}).gameObject();
  auto& toggle = o.AddComponent<engine::Toggle>();
  auto& check = Panel("check", {120, 120, 160, 160}, &o.transform());
  toggle.SetGraphic(&check);
  std::vector<bool> changes;
  toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });
  // The toggle starts off, and handing it a graphic applies that state at once.
  EXPECT_FALSE(check.enabled());

  Tap({150, 150});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check.enabled());
  toggle.SetIsOn(false);  // no change, no call
  toggle.SetIsOn(true);
  // One true is from the tap and one from the last SetIsOn. The silent change to false reports
  // nothing, and SetIsOn(false) finds the toggle off already.
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(Toggles, AGroupKeepsOneOn) {
  auto& group =
      Box("languages", {0, 0, 1080, 300}).gameObject().AddComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> toggles;
  std::vector<std::string> log;
  const char* codes[] = {"EN", "ZH_CN", "ZH_TW"};
  for (int i = 0; i < 3; ++i) {
    // The toggles start at x 100, 400 and 700, each 200 wide, so the taps at x 450 below hit
    // ZH_CN.
    auto& t = Panel(codes[i], {100.0f + 300.0f * i, 100, 200, 100}, &group.transform())
                  .gameObject()
                  .AddComponent<engine::Toggle>();
    t.SetGroup(&group);
    // The code is captured by value because i changes with each pass; the log is shared by
    // reference.
    t.onValueChanged.Add([&log, code = codes[i]](bool on) {
      log.push_back(std::string(code) + (on ? " on" : " off"));
    });
    toggles.push_back(&t);
  }
  // Set silently, so that the log holds only what the tap causes.
  toggles[0]->SetIsOnWithoutNotify(true);
  Tap({450, 150});
  // The toggle that loses its place reports before the one that takes it.
  EXPECT_EQ(log, (std::vector<std::string>{"EN off", "ZH_CN on"}));
  Tap({450, 150});
  EXPECT_TRUE(toggles[1]->isOn()) << "the chosen one stays on";
  EXPECT_EQ(group.ActiveToggles(), (std::vector<engine::Toggle*>{toggles[1]}));
  // With switching off allowed, the same tap that changed nothing before now leaves the group with
  // none on.
  group.SetAllowSwitchOff(true);
  Tap({450, 150});
  EXPECT_TRUE(group.ActiveToggles().empty());
}

}  // namespace
