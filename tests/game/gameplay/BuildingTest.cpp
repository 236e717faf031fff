#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/gameplay/BuildingMotion.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace gameplay_test {
namespace {

using game::Building;
using game::BuildingType;

class BuildingMotion : public ::testing::Test, public GameplayWorld {
 protected:
  game::LevelSO& MoverLevel(float speed, float band) {
    auto& level = assets.Create<game::LevelSO>("movers");
    level.distanceMovedPerSec = speed;
    level.maxMovementDistance = band;
    return level;
  }
  float X(const Building& b) const { return b.transform().position().x; }
  float Y(const Building& b) const { return b.transform().position().y; }
};

struct BandCase {
  float speed;
  float startX;
  float expectedX;
};

class BandReversal : public BuildingMotion, public ::testing::WithParamInterface<BandCase> {};

// The band [-1, 1] around the spawn position, tested before the move, both ends included.
TEST_P(BandReversal, ReversesAtEitherEndBeforeMoving) {
  const BandCase& c = GetParam();
  Building& b = PlaceBuilding(BuildingTemplate("b", 2.0f), MoverLevel(c.speed, 1.0f), 1, {0, 0},
                              BuildingType::LeftRight);
  b.transform().SetPosition({c.startX, 0.0f, 0.0f});
  Tick();
  EXPECT_FLOAT_EQ(X(b), c.expectedX);
  EXPECT_FLOAT_EQ(Y(b), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ends, BandReversal,
                         ::testing::Values(BandCase{1.0f, 1.0f, 0.98f},
                                           BandCase{-1.0f, -1.0f, -0.98f},
                                           BandCase{1.0f, 0.99f, 1.01f},
                                           BandCase{-1.0f, -0.99f, -1.01f},
                                           // Beyond an end, it turns back every step it is out.
                                           BandCase{1.0f, 1.5f, 1.48f}));

struct TouchCase {
  const char* name;
  float moverWidth;
  float rightNeighbourX;
  float band;
};

void PrintTo(const TouchCase& c, std::ostream* os) {
  *os << c.name;
}

class NeighbourTouch : public BuildingMotion, public ::testing::WithParamInterface<TouchCase> {};

// Neighbours 2 wide at x = -2.5 and to the right of a left-right mover at 0 moving right at 1 unit
// per second. Whatever touches it in one step, it turns exactly once on the next, without the
// band test, and goes on from there.
TEST_P(NeighbourTouch, ReversesOnceOnTheNextStep) {
  const TouchCase& c = GetParam();
  game::LevelSO& level = MoverLevel(1.0f, c.band);
  const engine::Template& side = BuildingTemplate("side", 2.0f);
  PlaceBuilding(side, level, 0, {-2.5f, 0.0f});
  PlaceBuilding(side, level, 2, {c.rightNeighbourX, 0.0f});
  Building& mover = PlaceBuilding(BuildingTemplate("mover", c.moverWidth), level, 1, {0, 0},
                                  BuildingType::LeftRight);
  Tick();  // moves to 0.02; the touch is reported after the step
  ASSERT_FLOAT_EQ(X(mover), 0.02f);
  Tick();  // one reversal
  EXPECT_NEAR(X(mover), 0.0f, 1e-6f) << c.name;
  Tick();
  EXPECT_NEAR(X(mover), -0.02f, 1e-6f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Touches, NeighbourTouch,
                         ::testing::Values(
                             // Overlaps both from the start.
                             TouchCase{"both neighbours in one step", 3.1f, 2.5f, 10.0f},
                             // 0.03 from the right one, which its first move closes to 0.01;
                             // that move also ends on the band's end.
                             TouchCase{"touch at the band's end", 2.9f, 2.48f, 0.02f}));

TEST_F(BuildingMotion, NormalAndUpDownBuildingsIgnoreTouches) {
  game::LevelSO& level = MoverLevel(1.0f, 10.0f);
  Building& still = PlaceBuilding(BuildingTemplate("a", 2.0f), level, 0, {0.0f, 0.0f});
  Building& lift =
      PlaceBuilding(BuildingTemplate("b", 2.0f), level, 1, {1.9f, 0.0f}, BuildingType::UpDown);
  Tick(3);
  EXPECT_FLOAT_EQ(X(still), 0.0f);
  EXPECT_FLOAT_EQ(Y(still), 0.0f);
  EXPECT_NEAR(Y(lift), 0.06f, 1e-5f);
  EXPECT_FLOAT_EQ(X(lift), 1.9f);
}

// The view's bottom is at y = -9 (camera at y = 1, size 10). A roof that sinks to within 0.5 of it
// turns upward on the same step, though its band would let it go on down.
TEST_F(BuildingMotion, UpDownRoofNearTheScreenBottomTurnsUp) {
  const float roofHalf = game::GameplayPhysics::BUILDING_HEIGHT * 0.5f;
  Building& lift = PlaceBuilding(BuildingTemplate("lift", 2.0f), MoverLevel(-1.0f, 10.0f), 1,
                                 {0.0f, -8.49f - roofHalf}, BuildingType::UpDown);
  Tick();
  const float afterFirst = lift.TopPosition().y;
  EXPECT_NEAR(afterFirst, -8.51f, 1e-4f);
  Tick();
  EXPECT_NEAR(lift.TopPosition().y, afterFirst + 0.02f, 1e-4f);

  // Higher up, the same building keeps sinking.
  Building& high = PlaceBuilding(BuildingTemplate("high", 2.0f), MoverLevel(-1.0f, 10.0f), 1,
                                 {4.0f, -5.0f - roofHalf}, BuildingType::UpDown);
  Tick(2);
  EXPECT_NEAR(high.TopPosition().y, -5.04f, 1e-4f);
}

TEST_F(BuildingMotion, UpDownBandIsTestedAfterTheMove) {
  Building& lift = PlaceBuilding(BuildingTemplate("lift", 2.0f), MoverLevel(1.0f, 0.03f), 1,
                                 {0.0f, 0.0f}, BuildingType::UpDown);
  Tick(2);  // 0.02, then 0.04 which is past the band: turns
  EXPECT_NEAR(Y(lift), 0.04f, 1e-5f);
  Tick();
  EXPECT_NEAR(Y(lift), 0.02f, 1e-5f);
}

TEST_F(BuildingMotion, InitPlacesResetsAndGivesTheLastOneTheFlag) {
  auto& level = MoverLevel(1.0f, 2.0f);
  level.numberOfBuildings = 10;
  GameObject& flag = scene.CreateObject("Flag");
  const engine::Template& tpl = BuildingTemplate("wide", 3.0f, {0.5f, 1.0f});
  Building& ninth = PlaceBuilding(tpl, level, 8, {1.0f, 2.0f});
  auto* last = engine::TemplateOf<Building>(&tpl).Instantiate(scene, nullptr);
  ninth.Init(level, 8, {1.0f, 2.0f}, &flag);
  EXPECT_FALSE(ninth.IsLastBuilding());
  EXPECT_EQ(flag.transform().parent(), nullptr);

  last->buildingType = BuildingType::UpDown;
  last->Init(level, 9, {10.0f, -3.0f}, &flag);
  EXPECT_TRUE(last->IsLastBuilding());
  EXPECT_EQ(last->BuildingIndex(), 9);
  EXPECT_EQ(last->buildingType, BuildingType::Normal);
  // The roof's middle is at the object's x, its corner at the box's left edge.
  EXPECT_EQ(last->TopPosition(), (Vector2{10.0f, -3.0f + 7.0f + 1.0f}));
  EXPECT_EQ(last->TopLeftPosition(), (Vector2{10.0f - 1.5f + 0.5f, 5.0f}));
  EXPECT_EQ(flag.transform().parent(), &last->transform());
  EXPECT_EQ(flag.transform().position(), (Vector3{10.0f, 5.0f, 0.0f}));

  // The flag rides along when the last building moves.
  last->transform().Translate({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(flag.transform().position().x, 11.0f);
}

struct CatchUpCase {
  const char* name;
  BuildingType type;
  float position;
  float speed;
  float band;
  bool touched;
  float floor;
  int steps;
};

void PrintTo(const CatchUpCase& c, std::ostream* os) {
  *os << c.name;
}

class MotionCatchUp : public ::testing::TestWithParam<CatchUpCase> {};

// However many steps a mover missed, the catch-up leaves it exactly where that many steps of the
// rule would have, to the last bit.
TEST_P(MotionCatchUp, EndsWhereEveryStepWouldHaveTakenIt) {
  const CatchUpCase& c = GetParam();
  constexpr float kDt = 0.02f;
  constexpr float kRoofAbove = 1.0f;
  const game::BuildingMotion start{c.position, c.speed, c.position - c.band, c.position + c.band};
  game::BuildingMotion stepped = start;
  for (int n = 0; n < c.steps; ++n) {
    stepped = stepped.Next(c.type, kDt, n == 0 && c.touched, kRoofAbove, c.floor);
  }
  const game::BuildingMotion caught =
      start.After(c.type, kDt, c.steps, c.touched, kRoofAbove, c.floor);
  EXPECT_EQ(caught.position, stepped.position);
  EXPECT_EQ(caught.speed, stepped.speed);
}

constexpr float kNoFloor = game::BuildingMotion::NO_FLOOR;

INSTANTIATE_TEST_SUITE_P(
    Rounds, MotionCatchUp,
    ::testing::Values(
        CatchUpCase{"fast far along", BuildingType::LeftRight, 1234.5f, 2.5f, 2.0f, false, kNoFloor,
                    100000},
        CatchUpCase{"slow", BuildingType::LeftRight, 37.3f, 0.5f, 0.5f, false, kNoFloor, 77777},
        CatchUpCase{"touched first", BuildingType::LeftRight, 8.0f, -1.1f, 0.9f, true, kNoFloor,
                    4321},
        CatchUpCase{"a few steps, no turn", BuildingType::LeftRight, 3.0f, 1.0f, 1.0f, false,
                    kNoFloor, 3},
        CatchUpCase{"up and down", BuildingType::UpDown, -4.0f, 1.9f, 1.6f, false, kNoFloor, 54321},
        // The view's bottom turns it up before its band would.
        CatchUpCase{"held off the floor", BuildingType::UpDown, -4.0f, -1.9f, 1.6f, false, -4.5f,
                    54321}),
    [](const ::testing::TestParamInfo<CatchUpCase>& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      std::erase(name, ',');
      return name;
    });

}  // namespace
}  // namespace gameplay_test
