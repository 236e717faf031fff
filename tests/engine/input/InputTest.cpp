/*
 * Feeds made-up touch, key and text events to Input and checks what it reports frame by frame. The
 * Inject calls and Enqueue only queue events; Engine::Tick applies them, so tests inject first,
 * run a frame and then look. Touches are compared as whole lists through Frame, which fixes their
 * order as well as their phases, and a finger's press and release are spread over separate frames.
 * Text has a queue of its own, which is filled only between StartTextInput and StopTextInput and
 * emptied by TakeTextInput.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace {

using engine::KeyCode;
using engine::TextInputEvent;
using engine::TouchPhase;
using engine::Vector2;

constexpr float kFrame = 1.0f / 60.0f;

// The compared part of a touch. The default comparison is exact, which works because the positions
// are small whole numbers.
struct Seen {
  int fingerId;
  TouchPhase phase;
  Vector2 position;
  bool operator==(const Seen&) const = default;
};

// Found by GoogleTest through its argument type and used in failure messages, with the phase shown
// as its number.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{finger " << s.fingerId << ", phase " << static_cast<int>(s.phase) << ", ("
      << s.position.x << ", " << s.position.y << ")}";
}

class InputTest : public ::testing::Test {
 protected:
  // Declared before `input`, which is built on it and must be destroyed first.
  engine::Engine engine;
  engine::Input input{engine};

  // Runs one frame and returns the touches it reported.
  std::vector<Seen> Frame() {
    // The tick takes in the events queued so far; the touch list read below belongs to this frame.
    engine.Tick(kFrame);
    std::vector<Seen> seen;
    for (int i = 0; i < input.touchCount(); ++i) {
      const engine::Touch& t = input.GetTouch(i);
      seen.push_back({t.fingerId, t.phase, t.position});
    }
    return seen;
  }
};

TEST_F(InputTest, IsFoundThroughTheEngineWhileItLives) {
  EXPECT_EQ(engine.Find<engine::Input>(), &input);
  {
    // A second engine, so that destroying its Input leaves the fixture's own alone.
    engine::Engine other;
    {
      engine::Input scoped(other);
      EXPECT_EQ(other.Find<engine::Input>(), &scoped);
    }
    EXPECT_EQ(other.Find<engine::Input>(), nullptr);
    other.Tick(kFrame);  // the destroyed service is no longer called
  }
}

TEST_F(InputTest, TapWithinOneFrameBeginsThenEndsInTheNextFrame) {
  const Vector2 at{100, 200};
  input.InjectPress(at);
  // Without a position the finger lifts where it last was.
  input.InjectRelease();
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, at}}));
  // A frame shows one phase per finger, so the release waits a frame behind the press; were both
  // applied together, code watching for Began would miss the tap.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, at}}));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, TwoTapsWithinOneFrameAreAllReportedInOrder) {
  input.InjectPress({10, 10});
  input.InjectRelease({11, 11});
  input.InjectPress({20, 20});
  input.InjectRelease({21, 21});
  // Four events for one finger take four frames, and the second tap gets id 0 again because the
  // first has ended by then.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {10, 10}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {11, 11}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {20, 20}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {21, 21}}}));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, PhasesFollowTheFingerAcrossFrames) {
  input.InjectPress({100, 100});
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {100, 100}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Stationary, {100, 100}}}));
  input.InjectMove({110, 100});
  input.InjectMove({120, 130});
  // Both moves fall into one frame and become a single Moved at the last position.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Moved, {120, 130}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Stationary, {120, 130}}}));
  input.InjectMove({120, 130});  // reported, but not a move
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Stationary, {120, 130}}}));
  input.InjectMove({125, 130});
  input.InjectRelease();
  // A move and a release in the same frame give Ended alone, at the position the move reached.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {125, 130}}}));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, BeganShowsWhereTheFingerWentDownEvenIfItMovedInTheSameFrame) {
  input.InjectPress({100, 100});
  input.InjectMove({100, 100});
  input.InjectMove({140, 150});
  input.InjectMove({160, 170});
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {100, 100}}}));
  // The moves held back behind Began arrive together in the next frame, at the last position.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Moved, {160, 170}}}));
  input.InjectRelease();
  // Lets the Ended frame pass, so the next press starts a new touch.
  Frame();

  input.InjectPress({10, 10});
  input.InjectMove({20, 20});
  input.InjectRelease({30, 30});
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {10, 10}}}));
  // The move to (20, 20) gets no frame of its own: once Began is shown, the release follows
  // directly and brings its own position.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {30, 30}}}));
}

TEST_F(InputTest, TwoFingersKeepTheirIdsAndOrder) {
  input.InjectPress({100, 100}, 0);
  Frame();
  input.InjectPress({500, 500}, 1);
  input.InjectMove({105, 100}, 0);
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Moved, {105, 100}},
                                        {1, TouchPhase::Began, {500, 500}}}));
  input.InjectRelease(0);
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {105, 100}},
                                        {1, TouchPhase::Stationary, {500, 500}}}));
  // The freed id goes to the next finger that asks for it; finger 1 keeps its own.
  input.InjectPress({300, 300}, 0);
  // The list is ordered by when fingers went down, not by id, so finger 1 now comes first.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{1, TouchPhase::Stationary, {500, 500}},
                                        {0, TouchPhase::Began, {300, 300}}}));
}

TEST_F(InputTest, OneFingersQuickTapDoesNotHoldBackAnother) {
  input.InjectPress({500, 500}, 1);
  Frame();
  input.InjectPress({100, 100}, 0);
  input.InjectRelease(0);
  input.InjectMove({510, 500}, 1);
  input.InjectRelease(1);
  // Finger 0's release has to wait for the next frame, but finger 1's move and release, queued
  // after it, are still applied in this one.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{1, TouchPhase::Ended, {510, 500}},
                                        {0, TouchPhase::Began, {100, 100}}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, {100, 100}}}));
}

TEST_F(InputTest, AnIdInUseIsNotHandedOutTwice) {
  input.InjectPress({1, 1}, 1);
  Frame();
  input.InjectPress({2, 2}, 0);
  input.InjectPress({3, 3}, 7);
  Frame();
  input.InjectPress({4, 4}, 1'000'000'000);  // out of range: lowest free id
  const std::vector<Seen> seen = Frame();
  ASSERT_EQ(seen.size(), 4u);
  // Ids 0 and 1 are in use, so the lowest free one is 2. The new finger is last in the list
  // because it went down last.
  EXPECT_EQ(seen[3].fingerId, 2);
}

TEST_F(InputTest, CancelledTouchIsReportedOnceWithoutAnEnd) {
  input.InjectPress({100, 100});
  input.InjectCancel();
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {100, 100}}}));
  // Like a release, a cancel in the frame of the press is put off until Began has been shown.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Canceled, {100, 100}}}));
  input.InjectRelease();  // too late: the touch is gone
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, MovesAndReleasesWithoutAPressAreIgnored) {
  input.InjectMove({1, 1});
  input.InjectRelease({1, 1});
  input.InjectCancel();
  EXPECT_TRUE(Frame().empty());
  input.InjectPress({5, 5});
  // The ignored events must leave nothing behind that would end or move this new touch.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, {5, 5}}}));
}

TEST_F(InputTest, TouchOutsideTheListIsACancelledPlaceholderAndAWarning) {
  engine::LogCapture log;
  input.InjectPress({5, 5});
  Frame();
  // There is one touch, at index 0, so 1 is just past the end. Both this and the negative index
  // still return a touch that can be read.
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.GetTouch(-1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No touch at index 1"));
}

TEST_F(InputTest, KeyIsDownOnlyInTheFrameItWentDown) {
  input.InjectKeyDown(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::LeftArrow));
  Frame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));

  // InjectKeyDown is given just the key, so an event with `repeat` set is built by hand. Repeats
  // from a held key must not look like a new press.
  engine::InputEvent held;
  held.type = engine::InputEvent::Type::KeyDown;
  held.key = KeyCode::LeftArrow;
  held.repeat = true;
  input.Enqueue(held);
  Frame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::LeftArrow));
}

TEST_F(InputTest, TextIsQueuedInOrderOnlyWhileTextInputIsOn) {
  input.InjectText("lost");
  input.InjectKeyDown(KeyCode::Backspace);
  Frame();
  // Input from before StartTextInput is dropped, not saved up for later.
  EXPECT_TRUE(input.TakeTextInput().empty());

  input.StartTextInput();
  EXPECT_TRUE(input.textInputActive());
  input.InjectText("ab");
  input.InjectKeyDown(KeyCode::Backspace);
  // Here a repeat counts, unlike in GetKeyDown.
  engine::InputEvent held;  // a held backspace keeps deleting
  held.type = engine::InputEvent::Type::KeyDown;
  held.key = KeyCode::Backspace;
  held.repeat = true;
  input.Enqueue(held);
  input.InjectText("\xE4\xB8\xAD");  // 中
  input.InjectKeyDown(KeyCode::Return);
  Frame();
  using Kind = TextInputEvent::Kind;
  // All events arrive in one frame, and text and keys keep the order in which they were injected,
  // so deletions apply to the right text.
  EXPECT_EQ(input.TakeTextInput(), (std::vector<TextInputEvent>{{Kind::Text, "ab"},
                                                                {Kind::Backspace, ""},
                                                                {Kind::Backspace, ""},
                                                                {Kind::Text, "\xE4\xB8\xAD"},
                                                                {Kind::Enter, ""}}));
  // Taking the events empties the queue, so no text is handled twice.
  EXPECT_TRUE(input.TakeTextInput().empty());

  input.InjectText("kept until stop");
  Frame();
  input.StopTextInput();
  EXPECT_FALSE(input.textInputActive());
  // Stopping discards what was queued and not yet taken.
  EXPECT_TRUE(input.TakeTextInput().empty());
}

TEST_F(InputTest, MalformedTextIsDroppedWithAWarning) {
  engine::LogCapture log;
  input.StartTextInput();
  for (const char* bad : {"\xFF", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    input.InjectText(bad);
  }
  input.InjectText("\xF0\x9F\x98\x80");  // an emoji is fine
  Frame();
  const std::vector<TextInputEvent> text = input.TakeTextInput();
  // Each bad string is dropped whole: not even the valid "a" at the start of the second one is
  // kept, and the good text after them still arrives.
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].text, "\xF0\x9F\x98\x80");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not valid UTF-8"));
}

}  // namespace
