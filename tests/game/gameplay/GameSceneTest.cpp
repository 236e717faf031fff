/*
 * Drives the game flow over its event channels in a complete GameplayWorld and checks which menus
 * open and close, how the game state moves, how a score is booked and how far a stage number may
 * go. The fixture builds the level, character, spawner and flow, then calls Init itself, so each
 * test begins in the pending state with the first menu changes already in the log. Tests empty
 * that log just before the step they judge, because the entries otherwise pile up.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/core/BoolGameEventListener.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace gameplay_test {
namespace {

using game::GameState;
using game::PlayerState;
using Menus = std::vector<std::string>;

class GameFlow : public ::testing::Test, public GameplayWorld {
 protected:
  // The order matters: BuildSpawner gives the simulation window a character to follow only if one
  // exists, and BuildGameScene copies the controller pointer, which is null before BuildCharacter.
  void SetUp() override {
    engine::Random::Seed(11);
    Level("level", {&BuildingTemplate("b", 3.0f)});
    BuildCharacter();
    BuildSpawner();
    BuildGameScene();
    {
      // Listeners are wired before they wake, as the scene does.
      engine::Scene::Batch batch(scene);
      GameObject& o = scene.CreateObject("Saves");
      auto& listener = o.AddComponent<game::BoolGameEventListener>();
      listener.Event = &networkSaveMeEvent;
      listener.Response.Add(&o, [this](bool background) { saves.push_back(background); });
    }
    gameScene->Init();
    Tick();
  }

  // Hands over the entries and leaves the log empty, so two calls in a row each see just what was
  // raised since the previous one.
  Menus TakeMenus() { return std::exchange(menuLog, {}); }

  // One entry per raise of networkSaveMeEvent, in order, so comparing with {true} checks both the
  // number of raises and the flag they carried.
  std::vector<bool> saves;
};

TEST_F(GameFlow, PendingLaysOutTheStageAndPlacesTheCharacter) {
  EXPECT_EQ(TakeMenus(), (Menus{"open StartMenu", "close LevelMenu"}));
  EXPECT_EQ(gameState.currentGameState, GameState::Pending);
  ASSERT_NE(gameState.firstBuilding, nullptr);
  EXPECT_EQ(spawner->Buildings().size(), 10u);
  EXPECT_TRUE(player->activeSelf());
  EXPECT_EQ(State(), PlayerState::Idle);
  EXPECT_EQ(player->transform().parent(), &gameState.firstBuilding->transform());
  EXPECT_EQ(cameraRig.inits, 1);
}

TEST_F(GameFlow, ARunRevivesOnceAndARestartAllowsItAgain) {
  TakeMenus();
  gameScene->GameStart();
  EXPECT_EQ(TakeMenus(), (Menus{"open InGameUi"}));
  EXPECT_TRUE(gameState.canRevive);
  EXPECT_EQ(gameState.currentGameState, GameState::InGame);
  EXPECT_EQ(State(), PlayerState::PrepareJump) << "the start raises a press";

  gameOverEvent.Raise();
  EXPECT_EQ(gameState.currentGameState, GameState::GameOver);
  EXPECT_EQ(TakeMenus(), (Menus{"close InGameUi", "close LevelCompleteMenu", "open GameOverMenu"}));

  revivePlayerEvent.Raise();
  EXPECT_EQ(gameState.currentGameState, GameState::InGame);
  EXPECT_FALSE(gameState.canRevive);
  EXPECT_EQ(TakeMenus(), (Menus{"close GameOverMenu", "open InGameUi"}));
  EXPECT_EQ(State(), PlayerState::Idle);
  // SetUp already accounts for one snap, so the start, the fall and the revive together add
  // exactly one.
  EXPECT_EQ(cameraRig.inits, 2);

  gameOverEvent.Raise();
  EXPECT_FALSE(gameState.canRevive) << "a second fall offers no revive";
  // Taken before the next layout replaces firstBuilding, to look at the old object once the new
  // row stands.
  game::Building* before = gameState.firstBuilding;
  gameScene->GamePending();
  gameScene->GameStart();
  EXPECT_TRUE(gameState.canRevive);
  EXPECT_NE(gameState.firstBuilding, nullptr);
  EXPECT_EQ(playerState.currentScore, 0);
  EXPECT_TRUE(before->gameObject().activeSelf()) << "pooled again for the new row";
}

// The first three values are put in place before the level is completed, the last is the unlocked
// stage afterwards: {4, 4, 25, 5} completes the highest open stage and opens the next, {2, 4, 9,
// 4} replays an older one and opens nothing.
struct CompleteCase {
  int stage;
  int unlocked;
  int score;
  int expectedUnlocked;
};

class LevelCompletion : public GameFlow, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(LevelCompletion, BooksTheScoreAndUnlocksOnlyFromTheHighestStage) {
  const CompleteCase& c = GetParam();
  gameState.currentStage = c.stage;
  userStore.user.unlocked_stage = c.unlocked;
  userStore.user.gold = 100;
  gameScene->GameStart();
  TakeMenus();
  // Set after GameStart, so nothing the start does to the score can change the amount that is
  // booked.
  playerState.currentScore = c.score;

  levelCompleteEvent.Raise();

  EXPECT_EQ(gameState.currentGameState, GameState::Pending);
  EXPECT_EQ(userStore.user.gold, 100 + c.score);
  EXPECT_EQ(userStore.user.unlocked_stage, c.expectedUnlocked);
  EXPECT_EQ(userStore.saves, 1);
  EXPECT_EQ(saves, (std::vector<bool>{true}));
  EXPECT_EQ(TakeMenus(), (Menus{"close InGameUi", "open LevelCompleteMenu"}));
}

// The third case shows that a score of 0 still unlocks, the last that there is nothing to unlock
// beyond MAX_STAGE.
INSTANTIATE_TEST_SUITE_P(Stages, LevelCompletion,
                         ::testing::Values(CompleteCase{4, 4, 25, 5}, CompleteCase{2, 4, 9, 4},
                                           CompleteCase{0, 0, 0, 1},
                                           CompleteCase{game::LevelCollectionSO::MAX_STAGE,
                                                        game::LevelCollectionSO::MAX_STAGE, 7,
                                                        game::LevelCollectionSO::MAX_STAGE}));

TEST_F(GameFlow, GoldNeverWraps) {
  // Leaves room for 5 more gold, so booking 100 would pass the largest value by 95; the sum has to
  // stop at that largest value.
  userStore.user.gold = std::numeric_limits<std::int64_t>::max() - 5;
  playerState.currentScore = 100;
  gameScene->LevelComplete();
  EXPECT_EQ(userStore.user.gold, std::numeric_limits<std::int64_t>::max());
}

TEST_F(GameFlow, AStageFromOutsideIsBroughtIntoRange) {
  // The last stage's row is 33,330 buildings long: keep the layout out of this test.
  spawner->gameObject().SetActive(false);
  for (const auto& [stage, kept] :
       {std::pair{-3, 0},
        std::pair{game::LevelCollectionSO::MAX_STAGE + 9, game::LevelCollectionSO::MAX_STAGE}}) {
    // A fresh capture for each pass, so the message of the first stage cannot satisfy the check
    // for the second.
    engine::LogCapture log;
    gameState.currentStage = stage;
    gameScene->GamePending();
    EXPECT_EQ(gameState.currentStage, kept);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Stage out of range: " + std::to_string(stage)));
    EXPECT_EQ(State(), PlayerState::Idle);
  }
}

}  // namespace
}  // namespace gameplay_test
