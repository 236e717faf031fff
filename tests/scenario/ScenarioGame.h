#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "apps/skyleap/AutoPlayer.h"
#include "apps/skyleap/LaunchOptions.h"
#include "apps/skyleap/Platform.h"
#include "engine/ads/AdSimulation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameEvent.h"
#include "game/gameplay/GameStateSO.h"
#include "game/scene/GameSceneBuilder.h"

namespace scenario {

// The whole game in-process, headless and undrawn (or in a window), with its own data folder and a
// fixed seed, on a small portrait screen (the view is the same, the pictures load faster).
class ScenarioGame {
 public:
  static constexpr int FRAMES_PER_SECOND = 60;

  // How a game is set up: a script for the console ("-" reads streams.in), the screen, the
  // simulated videos, a data folder to keep between games (by default a fresh one that goes
  // with the game), and headless or in a window.
  struct Setup {
    std::uint32_t seed = 7;
    std::string script;
    app::ConsoleStreams streams;
    engine::ScreenSize screen{270, 480};
    engine::AdOutcome ads = engine::AdOutcome::Ready;
    std::filesystem::path dataDir;
    // In a window (real frame times) rather than headless.
    bool window = false;
    // The game server's base address (--server); empty plays offline.
    std::string server;
  };

  explicit ScenarioGame(std::uint32_t seed, const std::string& script = {},
                        app::ConsoleStreams streams = {}, engine::ScreenSize screen = {270, 480})
      : ScenarioGame(
            Setup{seed, script, streams, screen, engine::AdOutcome::Ready, {}, false, {}}) {}

  explicit ScenarioGame(const Setup& setup)
      : dataDir_(!setup.dataDir.empty()
                     ? setup.dataDir
                     : std::filesystem::path(::testing::TempDir()) /
                           ("skyleap-scenario-" + std::to_string(setup.seed) + "-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        ownsData_(setup.dataDir.empty()) {
    engine::Log::SetEcho(false);
    if (ownsData_) {
      std::filesystem::remove_all(dataDir_);
    }
    engine::Random::Seed(setup.seed);
    app::LaunchOptions options;
    options.headless = !setup.window;
    options.seed = setup.seed;
    options.dataDir = dataDir_.string();
    options.script = setup.script;
    options.screenWidth = setup.screen.width;
    options.screenHeight = setup.screen.height;
    options.ads = setup.ads;
    options.server = setup.server;
    platform_ = std::make_unique<app::Platform>(options, setup.streams);
    opened_ = platform_->Open();
  }
  ~ScenarioGame() {
    platform_.reset();
    if (ownsData_) {
      std::filesystem::remove_all(dataDir_);
    }
  }
  ScenarioGame(const ScenarioGame&) = delete;
  ScenarioGame& operator=(const ScenarioGame&) = delete;

  bool opened() const { return opened_; }
  app::Platform& platform() { return *platform_; }
  game::GameSceneBuilder& scene() { return *platform_->scene(); }
  app::AutoPlayer& bot() { return *platform_->bot(); }
  void Frames(int frames) { platform_->RunFrames(frames); }

  // What a sweep found: per stage, the runs it took (1 = beaten at the first try).
  struct Sweep {
    std::map<int, int> attempts;
    bool finished = false;
    int frames = 0;
  };

  // The bot plays from stage `first` on, moving to the next stage after each completion, until
  // stage `last` is beaten, a stage has failed maxAttempts times, or frameCap frames ran.
  Sweep PlayStages(int first, int last, int maxAttempts, int frameCap) {
    Sweep sweep;
    game::GameStateSO& state = scene().gameState();
    state.currentStage = first;
    scene().channels().gameRestartEvent->Raise();
    bot().SetContinuous(true);
    int falls = bot().stats().falls;
    sweep.attempts[first] = 1;
    while (sweep.frames < frameCap) {
      Frames(1);
      ++sweep.frames;
      const int stage = state.currentStage;
      if (stage > last) {
        sweep.finished = true;
        sweep.attempts.erase(stage);
        break;
      }
      if (!sweep.attempts.contains(stage)) {
        sweep.attempts[stage] = 1;
      }
      if (bot().stats().falls != falls) {
        falls = bot().stats().falls;
        if (++sweep.attempts[stage] > maxAttempts) {
          break;
        }
      }
    }
    bot().SetContinuous(false);
    return sweep;
  }

 private:
  std::filesystem::path dataDir_;
  bool ownsData_ = true;
  std::unique_ptr<app::Platform> platform_;
  bool opened_ = false;
};

}  // namespace scenario
