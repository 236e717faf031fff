/*
 * Checks the order in which an Engine calls its systems and how it measures frames. Small systems
 * are added to an engine, Tick runs one frame through them, and the tests then read what was
 * logged or timed. The systems live on the test's stack and are handed over by reference.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/app/EngineSystem.h"

namespace {

using engine::SystemOrder;

// Writes its name into the log at every phase it takes part in.
class Recorder : public engine::EngineSystem {
 public:
  Recorder(SystemOrder order, std::string name, std::vector<std::string>& log)
      : order_(order), name_(std::move(name)), log_(log) {}
  SystemOrder order() const override { return order_; }
  void BeginFrame(engine::Engine& /*engine*/) override { log_.push_back("begin " + name_); }
  void Render(engine::Engine& /*engine*/) override { log_.push_back("render " + name_); }

 private:
  SystemOrder order_;
  std::string name_;
  // A reference shared by all recorders, so the calls of different systems land in one sequence.
  std::vector<std::string>& log_;
};

TEST(Engine, SystemsRunInTheirDeclaredOrderNotTheOrderTheyWereAdded) {
  engine::Engine engine;
  std::vector<std::string> log;
  Recorder bot(SystemOrder::Bot, "bot", log);
  Recorder ui(SystemOrder::Ui, "ui", log);
  Recorder world(SystemOrder::World, "world", log);
  Recorder secondWorld(SystemOrder::World, "world2", log);
  Recorder input(SystemOrder::Input, "input", log);
  // Added out of order on purpose, with two systems at World to show how a tie is settled.
  for (Recorder* system : {&bot, &ui, &world, &secondWorld, &input}) {
    engine.AddSystem(*system);
  }
  engine.RemoveSystem(bot);
  engine.Tick(1.0f / 60.0f);
  // BeginFrame runs for all systems before the first Render; the log is not grouped by system.
  const std::vector<std::string> expected = {
      "begin input",  "begin world",  "begin world2",  "begin ui",
      "render input", "render world", "render world2", "render ui",
  };
  EXPECT_EQ(log, expected) << "same place: the order of adding; a removed system runs no more";
}

class Sleeper : public engine::EngineSystem {
 public:
  SystemOrder order() const override { return SystemOrder::World; }
  // sleep_for waits at least the time given, so a 100 ms sleep makes the lower bound below
  // reliable on a slow machine too.
  void Render(engine::Engine& /*engine*/) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
  }
  int sleepMs = 0;
};

TEST(Engine, FrameTimesKeepTheLastAndTheLongestFrameSinceTaken) {
  engine::Engine engine;
  Sleeper sleeper;
  engine.AddSystem(sleeper);
  sleeper.sleepMs = 100;
  engine.Tick(1.0f / 60.0f);
  // The slow frame comes first and the quick one last, so the longest and the last time must
  // differ.
  sleeper.sleepMs = 0;
  engine.Tick(1.0f / 60.0f);
  const engine::FrameTimes first = engine.TakeFrameTimes();
  EXPECT_GE(first.maxMs, 100.0) << "a frame's wall time, all its phases";
  EXPECT_LT(first.lastMs, first.maxMs);
  engine.Tick(1.0f / 60.0f);
  const engine::FrameTimes second = engine.TakeFrameTimes();
  EXPECT_EQ(second.maxMs, second.lastMs) << "the longest starts again once taken";
  // With no Tick since the last take, the longest is 0.
  EXPECT_EQ(engine.TakeFrameTimes().maxMs, 0.0);
}

}  // namespace
