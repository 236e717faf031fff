#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/gameplay/GameplayWorld.h"

namespace gameplay_test {
namespace {

using game::PlayerState;

struct RowCase {
  const char* name;
  std::vector<float> widths;
  float gap;
  float minCharge;  // the charge for the next roof's middle lies in [minCharge, maxCharge]
  float maxCharge;
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.name;
}

// A row of flat roofs at y = -2, the character on the first, in a run.
class JumpFeel : public ::testing::Test,
                 public GameplayWorld,
                 public ::testing::WithParamInterface<RowCase> {
 protected:
  void BuildRow(const RowCase& c) {
    auto& level = assets.Create<game::LevelSO>("row");
    level.numberOfBuildings = static_cast<int>(c.widths.size());
    float right = 0.0f;
    for (std::size_t i = 0; i < c.widths.size(); ++i) {
      const float w = c.widths[i];
      const float x = i == 0 ? 0.0f : right + c.gap + w * 0.5f;
      right = x + w * 0.5f;
      const auto& tpl = BuildingTemplate("b" + std::to_string(i), w);
      row.push_back(&PlaceBuilding(tpl, level, static_cast<int>(i), {x, -9.0f}));
    }
    gameState.firstBuilding = row[0];
    gameState.currentGameState = game::GameState::InGame;
    BuildCharacter();
    controller->Init();
    Tick(5);
  }

  // Holds for the charge, lets go, and returns where the character came to rest.
  int Land(float charge) {
    mouseDownEvent.Raise({0.0f, 0.0f}, true, 0);
    Tick(static_cast<int>(std::lround(charge / FRAME)));
    mouseUpEvent.Raise({0.0f, 0.0f}, true, 0);
    for (int i = 0; i < 300 && State() != PlayerState::Idle && State() != PlayerState::Die; ++i) {
      Tick();
    }
    return State() == PlayerState::Idle ? playerState.ConfirmedBuilding()->BuildingIndex() : -1;
  }

  std::vector<game::Building*> row;
};

// The charge worked out from the physics lands in the next roof's middle, and lies in the range
// the game's feel asks for.
TEST_P(JumpFeel, TheComputedChargeLandsOnTheNextRoof) {
  const RowCase& c = GetParam();
  BuildRow(c);
  const float target = row[1]->TopPosition().x;
  const auto charge = game::GameplayPhysics::ChargeSecondsFor(target - PlayerPosition().x, 0.0f);
  ASSERT_TRUE(charge.has_value());
  EXPECT_GE(*charge, c.minCharge);
  EXPECT_LE(*charge, c.maxCharge);
  EXPECT_EQ(Land(*charge), 1);
  EXPECT_NEAR(PlayerPosition().x, target, 0.35f) << "comes down where the charge aimed";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JumpFeel,
    ::testing::Values(RowCase{"first stage", {4, 3, 4, 3, 4, 3}, 1.5f, 0.6f, 1.0f},
                      RowCase{"narrow roofs and the widest gap", {1, 1, 1}, 6.0f, 0.9f, 1.15f},
                      RowCase{"wide roofs and the widest gap", {3, 3, 3}, 6.0f, 1.0f, 1.3f}));

TEST_F(JumpFeel, AFullChargeClearsFourBuildingsOfTheFirstStage) {
  BuildRow(RowCase{"first stage", {4, 3, 4, 3, 4, 3, 4}, 1.5f, 0.0f, 0.0f});
  EXPECT_EQ(Land(game::GameStateSO::MAX_CHARGE_FORCE_SECONDS), 5);
}

TEST(JumpCharge, NoChargeReachesWhatLiesBehindOrAboveTheLaunchLine) {
  EXPECT_FALSE(game::GameplayPhysics::ChargeSecondsFor(0.0f, 0.0f).has_value());
  EXPECT_FALSE(game::GameplayPhysics::ChargeSecondsFor(-3.0f, 0.0f).has_value());
  EXPECT_FALSE(game::GameplayPhysics::ChargeSecondsFor(3.0f, 3.0f).has_value());
  EXPECT_GT(*game::GameplayPhysics::ChargeSecondsFor(5.0f, 2.0f),
            *game::GameplayPhysics::ChargeSecondsFor(5.0f, 0.0f))
      << "a higher roof takes a longer charge";
}

}  // namespace
}  // namespace gameplay_test
