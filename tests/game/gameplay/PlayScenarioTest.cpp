#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace gameplay_test {
namespace {

using game::GameState;
using game::PlayerState;

// Stage 1 as authored, played in-process at 60 frames per second: the flow lays it out behind
// the start menu, the start begins a charge, and releases held for the times the physics gives
// land the character, or drop it.
class PlayScenario : public ::testing::Test, public GameplayWorld {
 protected:
  static constexpr float FPS60 = 1.0f / 60.0f;

  void SetUp() override {
    engine::Random::Seed(3);
    ASSERT_TRUE(LoadAuthoredLevels());
    BuildCharacter();
    BuildSpawner();
    BuildBounds();
    BuildGameScene();
    auto& follow = cameraObject.AddComponent<SnapCamera>();
    follow.follow = &player->transform();
    follow.offset = CAMERA_X;
    gameState.currentStage = 0;
    gameScene->Init();
    Tick(30, FPS60);
  }

  // Holds the press begun by the start (or a new one) for the charge that comes down at the
  // target x and roof height, then lets go.
  void JumpTo(float targetX, float targetRoofY, bool newPress) {
    const Vector2 at = PlayerPosition();
    const float feet = at.y - game::GameplayPhysics::PLAYER_CAPSULE_SIZE.y * 0.5f;
    const auto charge = game::GameplayPhysics::ChargeSecondsFor(targetX - at.x, targetRoofY - feet);
    ASSERT_TRUE(charge.has_value());
    if (newPress) {
      mouseDownEvent.Raise({540.0f, 900.0f}, true, 0);
    }
    const float start = engine.time().time();
    while (engine.time().time() - start < *charge) {
      Tick(1, FPS60);
    }
    mouseUpEvent.Raise({540.0f, 900.0f}, true, 0);
    ASSERT_EQ(State(), PlayerState::Jump);
  }

  // Frames until the state leaves `state`, at most `limit`.
  int FramesWhile(PlayerState state, int limit) {
    int frames = 0;
    while (State() == state && frames < limit) {
      Tick(1, FPS60);
      ++frames;
    }
    return frames;
  }
};

TEST_F(PlayScenario, LandsOnTheNextRoofScoresThenFallsIntoAGap) {
  const auto& row = spawner->Buildings();
  ASSERT_EQ(row.size(), 6u) << "stage 1 has six buildings";
  EXPECT_EQ(State(), PlayerState::Idle);
  ASSERT_FALSE(menuLog.empty());
  EXPECT_EQ(menuLog.front(), "open StartMenu");
  int& gameOvers = Count(gameOverEvent);
  int& completes = Count(levelCompleteEvent);

  gameScene->GameStart();
  const game::Building& next = *row[1];
  JumpTo(next.TopPosition().x, next.TopPosition().y, false);
  EXPECT_LT(FramesWhile(PlayerState::Jump, 120), 120) << "never landed";
  ASSERT_EQ(State(), PlayerState::Slide);
  const int slideFrames = FramesWhile(PlayerState::Slide, 120);
  EXPECT_GE(slideFrames, 3) << "rests no sooner than 0.05 s after the landing";
  EXPECT_LE(slideFrames, 40) << "a landing slides only briefly";
  ASSERT_EQ(State(), PlayerState::Idle);
  EXPECT_EQ(playerState.ConfirmedBuilding(), &next);
  EXPECT_EQ(playerState.currentScore, 1);
  EXPECT_GT(PlayerPosition().x, next.TopLeftPosition().x);
  EXPECT_LT(PlayerPosition().x, 2.0f * next.TopPosition().x - next.TopLeftPosition().x);
  Tick(30, FPS60);
  EXPECT_EQ(State(), PlayerState::Idle) << "stays at rest on the roof";

  // Too short for building 2: down past roof height in the middle of the gap, then to the ground
  // beside building 2's wall.
  const float gapLeft = 2.0f * next.TopPosition().x - next.TopLeftPosition().x;
  const float gapRight = row[2]->TopLeftPosition().x;
  JumpTo((gapLeft + gapRight) * 0.5f, next.TopPosition().y, true);
  for (int frames = 0; State() != PlayerState::Die && frames < 240; ++frames) {
    Tick(1, FPS60);
  }
  EXPECT_EQ(State(), PlayerState::Die);
  EXPECT_EQ(gameOvers, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(gameState.currentGameState, GameState::GameOver);
  EXPECT_LT(PlayerPosition().x, gapRight) << "fell in the gap";
}

}  // namespace
}  // namespace gameplay_test
