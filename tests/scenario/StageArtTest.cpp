#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/render/TextureCache.h"
#include "game/core/GameEvent.h"
#include "game/gameplay/GameStateSO.h"
#include "game/scene/GameSceneBuilder.h"
#include "tests/scenario/ConsoleRun.h"
#include "tests/scenario/ScenarioGame.h"

namespace scenario {
namespace {

// The 0-based stage made current and laid out as the console's `stage N` does, and two frames
// run: every picture the stage shows is loaded by then (headless frames are not drawn).
void Enter(ScenarioGame& game, int stage) {
  game.scene().gameState().currentStage = stage;
  game.scene().channels().gameRestartEvent->Raise();
  game.platform().RunFrames(2);
}

engine::TextureCache& Textures(ScenarioGame& game) {
  return *game.platform().engine().Find<engine::TextureCache>();
}

// A menu stays up for a second or more; headless frames take microseconds. Runs frames until the
// worker has begun every prefetch (bounded), as the player's time on the menu would.
void LetTheMenuStayUp(ScenarioGame& game) {
  engine::TextureCache& textures = Textures(game);
  for (int i = 0; i < 2000 && textures.queuedPrefetches() > 0; ++i) {
    game.platform().RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  game.platform().RunFrames(1);
}

TEST(StageArt, TheNextStagesPicturesAreMadeWhileTheMenuIsUp) {
  ScenarioGame game(11);
  ASSERT_TRUE(game.opened());
  game.platform().RunFrames(2);
  engine::TextureCache& textures = Textures(game);
  // The start menu is up on stage 1 (Singapore): stage 2's country, Japan, is on its way.
  EXPECT_GT(textures.pendingPrefetches(), 0u);
  LetTheMenuStayUp(game);
  const std::size_t made = textures.picturesMadeOnLoad();
  Enter(game, 1);
  EXPECT_EQ(textures.picturesMadeOnLoad(), made) << "stage 2 waited for pictures of its own";
  // Completing it brings up the level-complete menu and starts on stage 3's (China).
  game.scene().channels().levelCompleteEvent->Raise();
  game.platform().RunFrames(2);
  EXPECT_GT(textures.pendingPrefetches(), 0u);
  LetTheMenuStayUp(game);
  Enter(game, 2);
  EXPECT_EQ(textures.picturesMadeOnLoad(), made) << "stage 3 waited for pictures of its own";
}

TEST(StageArt, EnteringStagesOneTo31ASecondTimeLoadsNoPicture) {
  ScenarioGame game(12);
  ASSERT_TRUE(game.opened());
  engine::TextureCache& textures = Textures(game);
  // The first pass plays as a player would: each stage ends on the level-complete menu, which
  // makes the next stage's country art while it is up. A layout draws its roofs at random, so
  // only a country's whole set of pictures covers what the second pass may draw.
  for (int stage = 0; stage < 31; ++stage) {
    Enter(game, stage);
    game.scene().channels().levelCompleteEvent->Raise();
    LetTheMenuStayUp(game);
  }
  const std::size_t made = textures.picturesMadeOnLoad();
  const std::size_t pending = textures.pendingPrefetches();
  for (int stage = 0; stage < 31; ++stage) {
    Enter(game, stage);
    // Nothing left to load: no frame of the second pass stalls on art.
    EXPECT_EQ(textures.picturesMadeOnLoad(), made) << "stage " << stage + 1;
  }
  EXPECT_LE(textures.pendingPrefetches(), pending);
}

// The same sweep through the console, timed by the game's own frame clock. Headless frames are
// not drawn, so a frame that had to rasterise a country's art is what a long one would be; the
// bound is far above the few milliseconds a stage entry takes even in the sanitizer build, and
// far below rasterising a stage's pictures, so a loaded machine does not trip it.
TEST(StageArt, TheSecondSweepOfStagesOneTo31HasNoLongFrame) {
  constexpr double LONG_FRAME_MS = 100.0;
  std::string script;
  for (int pass = 0; pass < 2; ++pass) {
    for (int stage = 0; stage < 31; ++stage) {
      script += "stage " + std::to_string(stage) + "\nstep 2\nstate\n";
    }
  }
  ScenarioGame::Setup setup;
  setup.seed = 13;
  const ConsoleRun run = RunConsole(script, setup);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 62u);
  double longest = 0.0;
  for (std::size_t i = 31; i < run.states.size(); ++i) {
    longest = std::max(longest, run.states[i]["frame_ms"]["max"].get<double>());
  }
  EXPECT_LT(longest, LONG_FRAME_MS);
  RecordProperty("second_sweep_longest_frame_ms", std::to_string(longest));
}

}  // namespace
}  // namespace scenario
