/*
 * Drives an input manager with injected touches, one engine frame at a time, and checks what comes
 * out on its press and release channels. The fixture wires both channels to listeners that append
 * to one shared list, so a test sees the kind, arguments and order of the raises together. A test
 * injects its touches first and then runs a frame, which empties the list, ticks the engine and
 * returns a copy of what was raised. Touches that lie over a button are expected to raise nothing.
 */
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Vector2BoolIntGameEvent.h"
#include "game/core/Vector2BoolIntGameEventListener.h"
#include "game/gameplay/InputManager.h"

namespace {

using engine::Vector2;

struct Raise {
  bool up;  // the release channel, else the press channel
  Vector2 position;
  bool flag;
  int fingerId;
  // Compares positions exactly, with no tolerance, so the injected coordinates must come back
  // unchanged.
  bool operator==(const Raise&) const = default;
};

void PrintTo(const Raise& r, std::ostream* os) {
  *os << (r.up ? "up" : "down") << "(" << r.position.x << ", " << r.position.y << ", "
      << (r.flag ? "true" : "false") << ", " << r.fingerId << ")";
}

Raise Down(Vector2 p, bool isNew, int finger = 0) {
  return {false, p, isNew, finger};
}
// A release is expected with its flag true; for a press the flag tells a new touch (true) from a
// moved one (false).
Raise Up(Vector2 p, int finger = 0) {
  return {true, p, true, finger};
}

// A 1080 × 1920 screen with a button in its bottom-left corner, (0, 0) to (400, 200) pixels.
class InputManagerTest : public ::testing::Test {
 protected:
  InputManagerTest() {
    engine.SetScreenSize({1080, 1920});
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    engine::RectTransform& rect = engine::UiBuilder::CreateElement("Button", canvas.transform());
    rect.Place({0, 0}, {0, 0}, {0, 0}, {400, 200});
    rect.gameObject().AddComponent<engine::UiImage>();
    rect.gameObject().AddComponent<engine::Button>();

    engine::Scene::Batch batch(engine.scene());
    engine::GameObject& o = engine.scene().CreateObject("InputManager");
    auto& manager = o.AddComponent<game::InputManager>();
    manager.mouseDownEvent = &down;
    manager.mouseUpEvent = &up;
    for (auto [channel, isUp] : {std::pair{&down, false}, std::pair{&up, true}}) {
      auto& listener = o.AddComponent<game::Vector2BoolIntGameEventListener>();
      listener.Event = channel;
      // The copy of isUp in the capture tells the two channels apart when the response runs, long
      // after the loop variable is gone.
      listener.Response.Add(&o, [this, isUp = isUp](Vector2 p, bool flag, int finger) {
        raised.push_back({isUp, p, flag, finger});
      });
    }
  }

  // Runs one frame and hands back what it raised.
  std::vector<Raise> Frame() {
    // Clearing first keeps the raises of an earlier frame out of the result.
    raised.clear();
    engine.Tick(1.0f / 60.0f);
    return raised;
  }

  engine::Engine engine;
  engine::Input input{engine};
  engine::UiSystem ui{engine};
  game::Vector2BoolIntGameEvent& down =
      engine.assets().Create<game::Vector2BoolIntGameEvent>("down");
  game::Vector2BoolIntGameEvent& up = engine.assets().Create<game::Vector2BoolIntGameEvent>("up");
  std::vector<Raise> raised;
};

TEST_F(InputManagerTest, TouchPhasesBecomePressesAndReleases) {
  const Vector2 a{500, 1000}, a2{520, 1010}, b{700, 700};
  struct Step {
    // A plain function pointer takes lambdas without captures, so the steps repeat the coordinates
    // of a, a2 and b as literals.
    void (*act)(engine::Input&);
    std::vector<Raise> expected;
    const char* what;
  };
  const std::vector<Step> script = {
      {[](engine::Input& in) {
         in.InjectPress({500, 1000}, 0);
       },
       {Down(a, true)},
       "began"},
      {[](engine::Input&) {}, {}, "resting finger"},
      {[](engine::Input& in) {
         in.InjectMove({520, 1010}, 0);
       },
       {Down(a2, false)},
       "moved"},
      {[](engine::Input& in) {
         in.InjectPress({700, 700}, 1);
       },
       {Down(b, true, 1)},
       "second finger, first one resting"},
      {[](engine::Input& in) {
         // The release is given no position, so the up event is expected at the finger's last one,
         // (520, 1010) from the earlier move.
         in.InjectRelease(0);
         in.InjectMove({710, 700}, 1);
       },
       {Up(a2), Down({710, 700}, false, 1)},
       "two raises in list order"},
      {[](engine::Input& in) { in.InjectCancel(1); }, {}, "cancelled"},
      {[](engine::Input&) {}, {}, "nothing down"},
  };
  // The steps share one input and one manager, so their order matters: a step starts with the
  // fingers that earlier ones left down.
  for (const Step& step : script) {
    step.act(input);
    EXPECT_EQ(Frame(), step.expected) << step.what;
  }
}

TEST_F(InputManagerTest, TouchesOverTheUiRaiseNothing) {
  input.InjectPress({100, 100});
  EXPECT_TRUE(Frame().empty()) << "a press on the button charges nothing";
  input.InjectRelease({100, 100});
  EXPECT_TRUE(Frame().empty());

  // A charge begun on the play field and lifted over the button: no release, the charge stays.
  input.InjectPress({600, 900});
  EXPECT_EQ(Frame(), (std::vector{Down({600, 900}, true)}));
  // (150, 100) lies inside the 400 by 200 button, so the move is dropped although the touch began
  // outside it.
  input.InjectMove({150, 100});
  EXPECT_TRUE(Frame().empty());
  input.InjectRelease({150, 100});
  EXPECT_TRUE(Frame().empty());

  // Each touch is tested on its own: one finger on the button, one on the play field.
  input.InjectPress({100, 100}, 0);
  input.InjectPress({800, 800}, 1);
  EXPECT_EQ(Frame(), (std::vector{Down({800, 800}, true, 1)}));
}

}  // namespace
