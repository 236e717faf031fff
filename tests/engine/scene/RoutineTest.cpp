/*
 * Runs coroutines on a Ticker component through fixed engine ticks and checks when they resume,
 * when they end and what stops them. StartRoutine runs the body at once up to its first wait and
 * returns a handle; later ticks carry it on. The handle, together with the scene's routine list,
 * tells whether the routine is still alive.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"

namespace {

using engine::Routine;

class Ticker : public engine::Component {
 public:
  std::vector<float> marks;
  int frames = 0;

  Routine EveryHalfSecond() {
    while (true) {
      co_await engine::WaitForSeconds{0.5f};
      marks.push_back(time().time());
    }
  }
  Routine CountFrames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frames;
      co_await engine::NextFrame{};
    }
  }
  // Takes a pointer because the handle exists only once StartRoutine has returned; the first wait
  // gives the caller time to store it. Stopping does not cut the current run short: the next line
  // still counts, and the routine ends at the wait after it.
  Routine StopSelf(engine::RoutineHandle* self) {
    co_await engine::NextFrame{};
    StopRoutine(*self);
    ++frames;
    co_await engine::NextFrame{};
    ++frames;  // never reached
  }
};

constexpr float kFrame = 1.0f / 60.0f;

TEST(Routine, WaitForSecondsResumesOnFirstFrameAtOrPastTheTime) {
  engine::Engine e;
  auto& t = e.scene().CreateObject("t").AddComponent<Ticker>();
  t.StartRoutine(t.EveryHalfSecond());
  // Two waits of half a second take about 60 frames; one more leaves room for rounding.
  for (int i = 0; i < 61; ++i) {
    e.Tick(kFrame);
  }
  ASSERT_EQ(t.marks.size(), 2u);
  EXPECT_NEAR(t.marks[0], 0.5f, kFrame + 1e-4f);
  EXPECT_GE(t.marks[0], 0.5f - 1e-4f);
  // Each wait may end up to a frame late and the next starts from there, hence two frames of
  // tolerance.
  EXPECT_NEAR(t.marks[1], 1.0f, 2 * kFrame + 1e-4f);
}

TEST(Routine, RunsAtOnceThenOncePerFrameAndFinishes) {
  engine::Engine e;
  auto& t = e.scene().CreateObject("t").AddComponent<Ticker>();
  auto handle = t.StartRoutine(t.CountFrames(3));
  EXPECT_EQ(t.frames, 1);
  EXPECT_TRUE(e.scene().routines().IsRunning(handle));
  e.Tick(kFrame);
  e.Tick(kFrame);
  EXPECT_EQ(t.frames, 3);
  // The third tick resumes after the last wait, the loop ends and the routine leaves the list.
  e.Tick(kFrame);
  EXPECT_FALSE(e.scene().routines().IsRunning(handle));
  EXPECT_EQ(e.scene().routines().count(), 0u);
}

TEST(Routine, StoppedByHandleFromInsideAndOnDeactivation) {
  engine::Engine e;
  auto& o = e.scene().CreateObject("t");
  auto& t = o.AddComponent<Ticker>();
  engine::RoutineHandle self;
  self = t.StartRoutine(t.StopSelf(&self));
  for (int i = 0; i < 5; ++i) {
    e.Tick(kFrame);
  }
  EXPECT_EQ(t.frames, 1);

  auto ticking = t.StartRoutine(t.EveryHalfSecond());
  o.SetActive(false);
  EXPECT_FALSE(e.scene().routines().IsRunning(ticking));
  o.SetActive(true);
  // A full second, long enough for marks to appear if activating the object had revived the
  // routine.
  for (int i = 0; i < 60; ++i) {
    e.Tick(kFrame);
  }
  EXPECT_TRUE(t.marks.empty());
  EXPECT_FALSE(t.StartRoutine(t.CountFrames(0))) << "finished before its first wait";
  o.SetActive(false);
  EXPECT_FALSE(t.StartRoutine(t.EveryHalfSecond())) << "inactive objects start nothing";
}

TEST(Routine, AHandleStopsOnlyItsRoutineAfterOthersLeftTheList) {
  engine::Engine e;
  auto& t = e.scene().CreateObject("t").AddComponent<Ticker>();
  auto first = t.StartRoutine(t.CountFrames(100));
  auto second = t.StartRoutine(t.CountFrames(100));
  auto third = t.StartRoutine(t.CountFrames(100));
  t.StopRoutine(first);
  e.Tick(kFrame);
  t.StopRoutine(third);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second) << "the list moved up; the handles still name their own routines";
  EXPECT_FALSE(third);
  EXPECT_EQ(e.scene().routines().count(), 1u);
  t.StopRoutine(first);
  EXPECT_TRUE(e.scene().routines().IsRunning(second)) << "a spent handle stops nothing";
}

}  // namespace
