#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/gameplay/BuildingMotion.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace gameplay_test {
namespace {

// A row of 40 two-wide buildings 4 apart, every one but the first moving left and right, the
// character on the first and the camera 11.25 wide around it.
class Window : public ::testing::Test, public GameplayWorld {
 protected:
  void SetUp() override {
    engine::Random::Seed(5);
    level = &Level("row", {&BuildingTemplate("b", 2.0f)});
    level->numberOfBuildings = 40;
    level->randomMaxDistance = 0.0f;
    level->leftRightMovingBuildings = 39;
    level->distanceMovedPerSec = 1.0f;
    level->maxMovementDistance = 0.5f;
    BuildCharacter();
    BuildSpawner();
    spawner->Init();
    gameState.currentGameState = game::GameState::InGame;
    controller->Init();
    Tick();
  }

  // Moves the camera so that its view runs from x - 5.5.
  void LookAt(float x) { cameraObject.transform().SetPosition({x + CAMERA_X, 1.0f, -10.0f}); }

  // Buildings that run their motion are exactly those within 3 of the view [left, left + 11.25].
  void ExpectMoversIn(float left) {
    for (const game::Building* b : spawner->Buildings()) {
      const float x = b->transform().position().x;
      const bool inView = x >= left - 3.0f && x <= left + 11.25f + 3.0f;
      EXPECT_EQ(b->enabled(), inView) << "building " << b->BuildingIndex() << " at " << x;
    }
  }

  game::LevelSO* level = nullptr;
};

TEST_F(Window, OnlyBuildingsInViewMoveAndTheStretchFollowsTheView) {
  ExpectMoversIn(-5.5f);
  const game::Building& far = *spawner->Buildings()[30];
  const float farX = far.transform().position().x;
  Tick(10);
  EXPECT_EQ(far.transform().position().x, farX) << "switched off out of sight";

  // The character far along the row: the stretch walks there and the old one stops.
  const float x = spawner->Buildings()[20]->transform().position().x;
  player->transform().SetParent(nullptr, true);
  player->transform().SetPosition({x, 5.0f, 0.0f});
  LookAt(x);
  Tick();
  ExpectMoversIn(x - 5.5f);
  const game::Building& near = *spawner->Buildings()[21];
  const float nearX = near.transform().position().x;
  Tick(3);
  EXPECT_NE(near.transform().position().x, nearX) << "moves in view";
  EXPECT_LT(physics.simulatedBodyCount(), 15) << "only the bodies around the view, not all 41";

  // A new row starts over from the start.
  spawner->Init();
  controller->Init();
  LookAt(0.0f);
  Tick();
  ExpectMoversIn(-5.5f);
}

// Out of sight a mover is switched off, yet it keeps its motion: when the view reaches it, it
// stands where ten seconds of its swing took it, not at the start of the swing.
TEST_F(Window, AMoverFarAheadHasMovedAfterTenSeconds) {
  level->distanceMovedPerSec = 0.35f;  // 3.5 units in 10 s: the left end of its band
  spawner->Init();
  controller->Init();
  Tick();
  game::Building& far = *spawner->Buildings()[30];
  const float spawnX = far.transform().position().x;
  game::BuildingMotion expected{spawnX, 0.35f, spawnX - 0.5f, spawnX + 0.5f};
  Tick(500);
  ASSERT_FALSE(far.enabled());
  EXPECT_EQ(far.transform().position().x, spawnX);

  player->transform().SetParent(nullptr, true);
  player->transform().SetPosition({spawnX, 5.0f, 0.0f});
  LookAt(spawnX);
  Tick();
  ASSERT_TRUE(far.enabled());
  for (int n = 0; n < window->RowSteps(); ++n) {
    expected = expected.Next(game::BuildingType::LeftRight, 0.02f, false);
  }
  EXPECT_EQ(far.StepsRun(), window->RowSteps());
  EXPECT_EQ(far.transform().position().x, expected.position);
  EXPECT_LT(far.transform().position().x, spawnX - 0.4f);
  // From there it runs its own steps.
  Tick();
  EXPECT_EQ(far.transform().position().x,
            expected.Next(game::BuildingType::LeftRight, 0.02f, false).position);
}

}  // namespace
}  // namespace gameplay_test
