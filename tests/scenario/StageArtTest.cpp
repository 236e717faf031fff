#include <algorithm>
#include <cstddef>
#include <string>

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

TEST(StageArt, TheNextStagesPicturesAreMadeWhileTheMenuIsUp) {
  ScenarioGame game(11);
  ASSERT_TRUE(game.opened());
  game.platform().RunFrames(2);
  engine::TextureCache& textures = Textures(game);
  // The start menu is up on stage 1 (Singapore): stage 2's country, Japan, is on its way.
  EXPECT_GT(textures.pendingPrefetches(), 0u);
  const std::size_t made = textures.picturesMadeOnLoad();
  Enter(game, 1);
  EXPECT_EQ(textures.picturesMadeOnLoad(), made) << "stage 2 waited for pictures of its own";
  // Completing it brings up the level-complete menu and starts on stage 3's (China).
  game.scene().channels().levelCompleteEvent->Raise();
  game.platform().RunFrames(2);
  EXPECT_GT(textures.pendingPrefetches(), 0u);
  Enter(game, 2);
  EXPECT_EQ(textures.picturesMadeOnLoad(), made) << "stage 3 waited for pictures of its own";
}

TEST(StageArt, EnteringStagesOneTo31ASecondTimeLoadsNoPicture) {
  ScenarioGame game(12);
  ASSERT_TRUE(game.opened());
  engine::TextureCache& textures = Textures(game);
  for (int stage = 0; stage < 31; ++stage) {
    Enter(game, stage);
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
