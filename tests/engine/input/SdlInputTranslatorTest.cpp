/*
 * Checks how SDL events become the engine's touches, keys and text edits. The helper functions
 * build the events, Feed hands them to the translator, and Frame ticks the engine once and returns
 * a snapshot of the touches it then shows. Events fed between two calls of Frame belong to the
 * same frame, which is how the tests check that several phases of one touch are spread over later
 * frames. Touch positions are expected in pixels with y growing upwards, while SDL's y grows
 * downwards.
 */
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputTranslator.h"

namespace {

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

constexpr float kFrame = 1.0f / 60.0f;

// The which argument separates a real mouse, 0 here, from the mouse events SDL makes out of
// touches, which carry SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The state argument is the mask of held buttons: the default is a drag with the left button, 0 is
// plain hovering.
SDL_Event MouseMotion(int x, int y, Uint32 state = SDL_BUTTON_LMASK, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = state;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Here x and y are fractions of the window from 0 to 1, measured from the top left, not pixels. A
// finger number identifies a finger only together with its device.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 3) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

class SdlInputTranslatorTest : public ::testing::Test {
 protected:
  SdlInputTranslatorTest() { engine.SetScreenSize({1080, 1920}); }

  void Feed(const SDL_Event& event) { translator.Translate(event); }

  // The order of these three members matters: input takes the engine by reference and the
  // translator takes both, so each must be declared after the ones it refers to.
  engine::Engine engine;
  engine::Input input{engine};
  engine::SdlInputTranslator translator{engine, input};

  struct Seen {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
    // Lets EXPECT_EQ compare whole frames, so a test also fails on an extra touch, a missing one
    // or a different order.
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> Frame() {
    engine.Tick(kFrame);
    std::vector<Seen> seen;
    for (int i = 0; i < input.touchCount(); ++i) {
      const engine::Touch& t = input.GetTouch(i);
      seen.push_back({t.fingerId, t.phase, t.position});
    }
    return seen;
  }
};

TEST_F(SdlInputTranslatorTest, MouseLeftButtonIsFingerZeroWithYUp) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {100, 1720}}}));
  Feed(MouseMotion(150, 300));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Moved, {150, 1620}}}));
  // Nothing was fed since the last frame, so the held touch stays listed at its place but must
  // stop reading as Moved.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Stationary, {150, 1620}}}));
  Feed(MouseButton(SDL_MOUSEBUTTONUP, 160, 310));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {160, 1610}}}));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(SdlInputTranslatorTest, ClickWithDownAndUpInTheSameMillisecondIsNotLost) {
  SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960);
  SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, 540, 960);
  down.button.timestamp = up.button.timestamp = 1234;
  Feed(down);
  Feed(up);
  // A touch shows one phase per frame, so the release waits for the next frame although it was fed
  // before this tick. Otherwise game code that polls once per frame would miss the press.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {540, 960}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {540, 960}}}));
}

TEST_F(SdlInputTranslatorTest, OtherButtonsAndHoverAreNoTouch) {
  Feed(MouseMotion(10, 10, 0));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_MIDDLE));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(SdlInputTranslatorTest, RealFingersBecomePixelTouchesWithSmallStableIds) {
  Feed(Finger(SDL_FINGERDOWN, 4711, 0.5f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 99, 0.25f, 0.75f));
  // Ids count up from 0 in order of arrival, whatever numbers SDL uses. For the first finger, 0.5
  // * 1080 = 540 and (1 - 0.25) * 1920 = 1440.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {540, 1440}},
                                        {1, TouchPhase::Began, {270, 480}}}));
  Feed(Finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f));
  Feed(Finger(SDL_FINGERUP, 4711, 0.5f, 0.25f));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {540, 1440}},
                                        {1, TouchPhase::Moved, {540, 960}}}));
  // The same finger number on another touch device is another finger.
  Feed(Finger(SDL_FINGERDOWN, 99, 0.0f, 1.0f, 8));
  // Id 0 became free when the first finger ended, so the new finger takes it, while the older one
  // keeps id 1. The new touch is listed last, so a place in the list is not a finger id.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{1, TouchPhase::Stationary, {540, 960}},
                                        {0, TouchPhase::Began, {0, 0}}}));
}

TEST_F(SdlInputTranslatorTest, SynthesisedEventsAreNotCountedTwice) {
  // A finger on a touch screen, with the mouse events SDL makes from it.
  Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Feed(MouseMotion(600, 900, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID));
  // The position is still that of the finger: had the mouse motion counted, it would have moved to
  // (600, 1020).
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {540, 960}}}));
  Feed(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
  Feed(MouseButton(SDL_MOUSEBUTTONUP, 540, 960, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {540, 960}}}));
  EXPECT_TRUE(Frame().empty());

  // The mouse, with the finger events SDL makes from it.
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  Feed(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {100, 1820}}}));
}

TEST_F(SdlInputTranslatorTest, YIsFlippedAtTheCurrentScreenHeightAndMouseIsScaled) {
  struct Case {
    engine::ScreenSize screen;
    float scale;
    int x, y;
    Vector2 expected;
  };
  const Case cases[] = {
      {{1080, 1920}, 1.0f, 0, 0, {0, 1920}},
      {{1080, 1920}, 1.0f, 1079, 1919, {1079, 1}},
      {{720, 1280}, 1.0f, 10, 280, {10, 1000}},
      {{1440, 2560}, 2.0f, 100, 50, {200, 2460}},  // a window of 720 × 1280 points
  };
  for (const Case& c : cases) {
    engine.SetScreenSize(c.screen);
    input.SetMousePixelScale(c.scale);
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    Feed(MouseButton(SDL_MOUSEBUTTONUP, c.x, c.y));
    const std::vector<Seen> seen = Frame();
    ASSERT_EQ(seen.size(), 1u);
    // The mouse scale is applied before the flip. In the last case y is 50 * 2 = 100 pixels from
    // the top, which gives 2560 - 100 = 2460.
    EXPECT_EQ(seen[0].position, c.expected) << c.screen.height << " " << c.x << "," << c.y;
    // Uses up the frame that shows the release, so that the next case finds exactly one touch.
    Frame();
  }
}

TEST_F(SdlInputTranslatorTest, BadMouseScaleIsRefused) {
  input.SetMousePixelScale(2.0f);
  input.SetMousePixelScale(0.0f);
  input.SetMousePixelScale(-1.0f);
  EXPECT_EQ(input.mousePixelScale(), 2.0f);
}

TEST_F(SdlInputTranslatorTest, BackKeyAndEscapeAreEscapeAndRepeatsDoNotCount) {
  struct Case {
    SDL_Keycode sym;
    Uint8 repeat;
    bool escape;
    bool left;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, 0, true, false},  {SDLK_AC_BACK, 0, true, false}, {SDLK_LEFT, 0, false, true},
      {SDLK_ESCAPE, 1, false, false}, {SDLK_a, 0, false, false},      {SDLK_RIGHT, 0, false, false},
  };
  for (const Case& c : cases) {
    Feed(Key(c.sym, c.repeat));
    // GetKeyDown holds only for the frame of the press. No key release is fed between the cases,
    // yet the repeated Escape right after the left arrow must read false for both keys.
    Frame();
    EXPECT_EQ(input.GetKeyDown(KeyCode::Escape), c.escape) << c.sym;
    EXPECT_EQ(input.GetKeyDown(KeyCode::LeftArrow), c.left) << c.sym;
  }
}

TEST_F(SdlInputTranslatorTest, TextAndEditingKeysReachTheTextQueue) {
  input.StartTextInput();
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "\xC3\xA9t\xC3\xA9");  // été
  Feed(text);
  Feed(Key(SDLK_BACKSPACE));
  Feed(Key(SDLK_KP_ENTER));
  SDL_Event full{};  // a buffer filled to the last byte must not be read past
  full.type = SDL_TEXTINPUT;
  // This leaves no terminating zero in the buffer, so the length of the text has to be bounded by
  // the size of the array.
  std::memset(full.text.text, 'x', sizeof(full.text.text));
  Feed(full);
  Frame();
  using Kind = engine::TextInputEvent::Kind;
  const std::vector<engine::TextInputEvent> edits = input.TakeTextInput();
  ASSERT_EQ(edits.size(), 4u);
  EXPECT_EQ(edits[0], (engine::TextInputEvent{Kind::Text, "\xC3\xA9t\xC3\xA9"}));
  EXPECT_EQ(edits[1].kind, Kind::Backspace);
  EXPECT_EQ(edits[2].kind, Kind::Enter);
  EXPECT_EQ(edits[3].text, std::string(sizeof(full.text.text), 'x'));
}

TEST_F(SdlInputTranslatorTest, LosingFocusCancelsEveryContact) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  Frame();
  // Fed after the last tick, so this touch is still waiting to be shown when focus goes, while the
  // mouse touch is already visible. The two take different paths to Canceled.
  Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Feed(focus);
  // The finger that began in this frame is shown as begun first, then cancelled.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Canceled, {10, 1910}},
                                        {1, TouchPhase::Began, {540, 960}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{1, TouchPhase::Canceled, {540, 960}}}));
  Feed(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));  // the lost release changes nothing
  EXPECT_TRUE(Frame().empty());
}

TEST_F(SdlInputTranslatorTest, GoingToTheBackgroundCancelsAfterWaitingEvents) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  Frame();
  // Lifted and pressed again in one frame, then the app leaves: the new touch must not stick.
  Feed(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 20, 20));
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  Feed(background);
  // The release, the new press and the cancel all waited for this tick. They come out one per
  // frame in the order they happened, under the same id.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {10, 1910}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {20, 1900}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Canceled, {20, 1900}}}));
  EXPECT_TRUE(Frame().empty());
}

}  // namespace
