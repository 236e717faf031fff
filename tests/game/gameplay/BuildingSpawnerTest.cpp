/*
 * Tests how the spawner lays out a row of buildings from the values of a level: gaps, heights,
 * moving buildings, the last building's flag and the reuse of pooled objects. Each test changes
 * the level, calls spawner->Init() and then reads the row through Row() and the references kept in
 * gameState. Draws come from the shared engine::Random, which SetUp seeds, so a run can be
 * repeated and one test can replay the draws by itself. Init may be called many times on one
 * spawner, and several tests depend on each call replacing the previous row.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace gameplay_test {
namespace {

using game::Building;
using game::BuildingType;

// Templates of different widths and box offsets, drawn by a level of the default values.
class Spawner : public ::testing::Test, public GameplayWorld {
 protected:
  void SetUp() override {
    engine::Random::Seed(7);
    // The three widths differ, so a set of widths can tell which templates were drawn, and the two
    // shifted boxes make a gap measured between positions differ from one measured between boxes.
    level = &Level(
        "level", {&BuildingTemplate("narrow", 1.0f, {0.25f, 0.0f}),
                  &BuildingTemplate("wide", 4.0f, {-0.5f, 0.0f}), &BuildingTemplate("mid", 2.0f)});
    BuildSpawner();
  }

  // This is a reference to the spawner's own list, so its contents change with the next Init. Copy
  // it to keep an old row.
  const std::vector<Building*>& Row() const { return spawner->Buildings(); }
  // The edges belong to the box and not to the object's position. A narrow building at x = 10 has
  // its box centre at 10.25 and runs from 9.75 to 10.75; a wide one there runs from 7.5 to 11.5.
  static float Left(const Building& b) {
    return b.transform().position().x + b.BoxOffset().x - b.BoxSize().x * 0.5f;
  }
  static float Right(const Building& b) {
    return b.transform().position().x + b.BoxOffset().x + b.BoxSize().x * 0.5f;
  }
  static float Y(const Building& b) { return b.transform().position().y; }
  int Movers(BuildingType type) const {
    int n = 0;
    for (const Building* b : Row()) {
      n += b->buildingType == type ? 1 : 0;
    }
    return n;
  }

  game::LevelSO* level = nullptr;
};

TEST_F(Spawner, GapsRunFromBoxToBoxWhateverTheWidthsAndOffsets) {
  level->numberOfBuildings = 40;
  level->buildingDistance = 2.0f;
  // With a random part of 0 the two limits below meet, so each gap must be 2 within the tolerance.
  // With 1.5 it may lie anywhere from 2 to 3.5.
  for (const float randomMax : {0.0f, 1.5f}) {
    level->randomMaxDistance = randomMax;
    spawner->Init();
    ASSERT_EQ(Row().size(), 40u);
    EXPECT_EQ(Row()[0]->transform().position(), (Vector3{0.0f, -9.0f, 0.0f}));
    std::set<float> widths;
    for (std::size_t i = 1; i < Row().size(); ++i) {
      const float gap = Left(*Row()[i]) - Right(*Row()[i - 1]);
      EXPECT_GE(gap, 2.0f - 1e-4f) << i;
      EXPECT_LE(gap, 2.0f + randomMax + 1e-4f) << i;
      EXPECT_EQ(Row()[i]->BuildingIndex(), static_cast<int>(i));
      widths.insert(Row()[i]->BoxSize().x);
    }
    EXPECT_EQ(widths.size(), 3u) << "all three templates drawn";
  }
  // These references must point into the row of the latest Init, not into the one laid out in the
  // first pass of the loop.
  EXPECT_EQ(gameState.firstBuilding, Row().front());
  EXPECT_EQ(gameState.currentLastBuilding, Row().back());
  EXPECT_TRUE(Row().back()->IsLastBuilding());
  EXPECT_EQ(flag->transform().parent(), &Row().back()->transform());
}

// heights holds the expected y of each building in order. Its first entry is the fixed start at
// -9, to which no step is applied, and its length sets the number of buildings.
struct HeightCase {
  float step;
  std::vector<float> heights;
};

class SpawnerHeights : public Spawner, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(SpawnerHeights, StepsStopExactlyAtTheBounds) {
  const HeightCase& c = GetParam();
  level->numberOfBuildings = static_cast<int>(c.heights.size());
  // With both ends of the range equal, the random step becomes a constant and the heights can be
  // worked out by hand. A step of 4.5 gives -9, -4.5 and 0, then 4.5, which is cut to 2 and stays
  // there. A step of -0.5 reaches -10 at the third building and is held there.
  level->buildingMaxDifference = c.step;
  level->buildingMinDifference = c.step;
  spawner->Init();
  for (std::size_t i = 0; i < c.heights.size(); ++i) {
    EXPECT_FLOAT_EQ(Y(*Row()[i]), c.heights[i]) << i;
  }
}

// Bounds [-10, 2].
INSTANTIATE_TEST_SUITE_P(Steps, SpawnerHeights,
                         ::testing::Values(HeightCase{4.5f, {-9.0f, -4.5f, 0.0f, 2.0f, 2.0f}},
                                           HeightCase{-0.5f, {-9.0f, -9.5f, -10.0f, -10.0f}}));

// Each step starts from the clamped height before it, whichever end of the step range is larger.
TEST_F(Spawner, HeightsWalkFromTheClampedValue) {
  // The row has to be long enough for a random walk with steps of up to 5 to touch both ends of a
  // range of 12, which the last check asks for.
  level->numberOfBuildings = 200;
  level->buildingMaxDifference = -5.0f;
  level->buildingMinDifference = 5.0f;
  spawner->Init();
  bool atTop = false;
  bool atBottom = false;
  for (std::size_t i = 1; i < Row().size(); ++i) {
    const float y = Y(*Row()[i]);
    EXPECT_GE(y, -10.0f);
    EXPECT_LE(y, 2.0f);
    EXPECT_LE(std::abs(y - Y(*Row()[i - 1])), 5.0f + 1e-4f) << i;
    // Exact comparison works because a clamped height is the bound itself and not a computed value
    // near it.
    atTop = atTop || y == 2.0f;
    atBottom = atBottom || y == -10.0f;
  }
  EXPECT_TRUE(atTop && atBottom);
}

// The first three values go into the level; the last two are how many movers of each kind the row
// can really hold.
struct MoverCase {
  int buildings;
  int leftRight;
  int upDown;
  int expectedLeftRight;
  int expectedUpDown;
};

class SpawnerMovers : public Spawner, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(SpawnerMovers, NeverMoveTheFirstBuilding) {
  const MoverCase& c = GetParam();
  level->numberOfBuildings = c.buildings;
  level->leftRightMovingBuildings = c.leftRight;
  level->upDownMovingBuildings = c.upDown;
  // The choice is random and the generator runs on between layouts, so repeating Init gives the
  // first building many chances to be picked wrongly.
  for (int attempt = 0; attempt < 30; ++attempt) {
    spawner->Init();
    ASSERT_EQ(Row().size(), static_cast<std::size_t>(c.buildings));
    EXPECT_EQ(Row()[0]->buildingType, BuildingType::Normal);
    EXPECT_EQ(Movers(BuildingType::LeftRight), c.expectedLeftRight);
    EXPECT_EQ(Movers(BuildingType::UpDown), c.expectedUpDown);
  }
}

// Left-right movers are chosen first and up-down ones get what remains. With 3 buildings and 5
// wanted of each kind, two may move, both become left-right and none is left for up-down. With 4
// buildings, 1 and 7 wanted, the split is 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Counts, SpawnerMovers,
    ::testing::Values(MoverCase{10, 9, 0, 9, 0}, MoverCase{10, 4, 5, 4, 5},
                      MoverCase{10, 0, 3, 0, 3},
                      // More movers than buildings after the first: the choice stops there.
                      MoverCase{3, 5, 5, 2, 0}, MoverCase{4, 1, 7, 1, 2},
                      MoverCase{1, 3, 3, 0, 0}));

// The movers of a seeded row are those of the ordered draw: replaying the same draws (template,
// gap and step per building, then one index per mover) and taking candidate k out of the ordered
// list each time picks the very same buildings.
TEST_F(Spawner, MoversFollowTheOrderedRemovalOfCandidates) {
  level->numberOfBuildings = 30;
  level->leftRightMovingBuildings = 12;
  level->upDownMovingBuildings = 10;
  spawner->Init();  // the pools are made (with drawn ids) before the replayed layouts
  for (const std::uint32_t seed : {3u, 99u, 2024u}) {
    // The seed is set twice: once for the real layout and once more so that the replay below
    // starts from the same point of the sequence.
    engine::Random::Seed(seed);
    spawner->Init();
    engine::Random::Seed(seed);
    // The results are thrown away; the calls just move the generator to where the choice of movers
    // begins. Their number, order and argument types must match those of Init: 30 template draws
    // and two more for each of the 29 later buildings, 88 in all. The first building has a fixed
    // place and draws no gap or step. A draw added to the layout has to be added here too.
    for (int i = 0; i < level->numberOfBuildings; ++i) {
      engine::Random::Range(0, 3);
      if (i > 0) {
        engine::Random::Range(0.0f, level->randomMaxDistance);
        engine::Random::Range(level->buildingMaxDifference, level->buildingMinDifference);
      }
    }
    std::vector<int> candidates(30);
    for (int i = 0; i < 30; ++i) {
      candidates[static_cast<std::size_t>(i)] = i;
    }
    std::vector<BuildingType> expected(30, BuildingType::Normal);
    // Both kinds draw from the same shrinking list, so the order of the pairs matters. After 12
    // removals 18 candidates are left, and after 22 there are 8, so the range below is never
    // empty.
    for (const auto& [count, type] :
         {std::pair{12, BuildingType::LeftRight}, std::pair{10, BuildingType::UpDown}}) {
      for (int n = 0; n < count; ++n) {
        // The upper end is exclusive, which keeps k a valid index. Starting at 1 leaves slot 0
        // alone, and as nothing before it is removed, that slot holds building 0 throughout.
        const int k = engine::Random::Range(1, static_cast<int>(candidates.size()));
        // k is a place in the list and not a building number. Once place 5 has been removed, a
        // second draw of 5 means building 6.
        expected[static_cast<std::size_t>(candidates[static_cast<std::size_t>(k)])] = type;
        candidates.erase(candidates.begin() + k);
      }
    }
    for (std::size_t i = 0; i < Row().size(); ++i) {
      EXPECT_EQ(Row()[i]->buildingType, expected[i]) << "seed " << seed << ", building " << i;
    }
  }
}

TEST_F(Spawner, OneBuildingIsFirstAndLastWithTheFlag) {
  level->numberOfBuildings = 1;
  spawner->Init();
  ASSERT_EQ(Row().size(), 1u);
  EXPECT_EQ(Row()[0]->transform().position(), (Vector3{0.0f, -9.0f, 0.0f}));
  EXPECT_EQ(gameState.firstBuilding, Row()[0]);
  EXPECT_EQ(gameState.currentLastBuilding, Row()[0]);
  EXPECT_TRUE(Row()[0]->IsLastBuilding());
  EXPECT_EQ(flag->transform().parent(), &Row()[0]->transform());
  // Just x and y are compared, so the flag may stand at a depth of its own.
  EXPECT_EQ(flag->transform().position().xy(), Row()[0]->TopPosition());
}

TEST_F(Spawner, ANewLayoutTakesTheOldRowBackFirst) {
  level->numberOfBuildings = 12;
  spawner->Init();
  // A copy, because the next Init changes the list that Row() refers to.
  const std::vector<Building*> first = Row();
  spawner->Init();
  // Summed over the three pools, since the new row may draw the templates in other proportions. If
  // the old row had not been given back, the total would be 24.
  std::size_t inUse = 0;
  for (const char* name : {"narrow", "wide", "mid"}) {
    // this-> is needed because the local variable hides the fixture's member of the same name.
    const auto* pool = this->pool.FindPool(*assets.Find<engine::Template>(name));
    ASSERT_NE(pool, nullptr);
    inUse += static_cast<std::size_t>(pool->inUseCount());
  }
  EXPECT_EQ(inUse, 12u);
  for (const Building* b : first) {
    // A building of the old row may stand in the new one, so being active is right exactly when it
    // was reused; the others must be switched off.
    const bool reused = std::find(Row().begin(), Row().end(), b) != Row().end();
    EXPECT_EQ(b->gameObject().activeSelf(), reused) << "an old building left standing";
  }
  for (const Building* b : Row()) {
    EXPECT_EQ(b->transform().parent(), &spawner->transform());
  }
}

TEST_F(Spawner, StageFromOutsideIsKeptInRange) {
  // One value below the range and one just above it. The capture is made anew in each pass, so the
  // message must name the stage of that pass, and a full row must still be laid out.
  for (const int stage : {-4, game::LevelCollectionSO::MAX_STAGE + 1}) {
    engine::LogCapture log;
    gameState.currentStage = stage;
    spawner->Init();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Stage out of range: " + std::to_string(stage)));
    EXPECT_EQ(Row().size(), 10u);
  }
}

// A long row of one template is laid out whole: every building once and in order, none handed
// out again for a later place. (The pool serves a template as many buildings as the longest row
// has, LevelCollectionSO::MAX_BUILDINGS.)
TEST_F(Spawner, ALongRowOfOneTemplateHasEveryBuildingOnce) {
  level = &Level("single", {&BuildingTemplate("only", 1.0f)});
  level->numberOfBuildings = 6000;
  spawner->Init();
  ASSERT_EQ(Row().size(), 6000u);
  // A building handed out twice would appear once in the set and make it smaller than the row.
  const std::set<const Building*> distinct(Row().begin(), Row().end());
  EXPECT_EQ(distinct.size(), Row().size());
  for (std::size_t i = 0; i < Row().size(); ++i) {
    // Fatal checks stop at the first bad building, where EXPECT could report thousands of failures
    // that follow from it.
    ASSERT_EQ(Row()[i]->BuildingIndex(), static_cast<int>(i));
    if (i > 0) {
      ASSERT_GT(Left(*Row()[i]), Right(*Row()[i - 1])) << "building " << i;
    }
  }
  EXPECT_EQ(gameState.firstBuilding, Row().front());
  EXPECT_TRUE(Row().back()->IsLastBuilding());
}

}  // namespace
}  // namespace gameplay_test
