/*
 * Checks how a level picks its country theme, building counts, templates and landmark order, using
 * small themes built in memory. The fixture fills a theme collection and initialises it, and a
 * test then makes a level, calls Init and moves it on with SetThemeAndInfinityLevel. State carries
 * over between those calls on the same level, so several tests rely on the order of their stages.
 * Tests that change the collection's list initialise it again before a level draws from it. Draws
 * are identified by template name, and faults by the captured error log.
 */
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"
#include "tests/game/levels/LevelTestWorld.h"

namespace {

using game::BackdropType;
using game::BuildingColumnType;
using game::Country;
using levels_test::LevelTestWorld;
using levels_test::NameOf;

// The seeded generator and the world belong to the fixture, so a test starts with fresh assets and
// the plain theme for the listed countries.
class LevelSOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the draw counts below repeat from run to run, so their tolerances cannot
    // fail by chance on one run and pass on the next.
    engine::Random::Seed(1234);
    // The list has to be filled before Init. A test that replaces or erases entries later repeats
    // the Init call for the same reason.
    world.AddPlainThemes();
    world.collection.Init();
  }

  // Writes the counts 12, 1 and 2 again on each call. Stages from 70 upwards overwrite these
  // fields in the level itself, so a loop over stages needs them restored for its next case.
  game::LevelSO& AuthoredLevel() {
    game::LevelSO& level = world.Level("authored", {Country::Singapore});
    level.numberOfBuildings = 12;
    level.leftRightMovingBuildings = 1;
    level.upDownMovingBuildings = 2;
    level.Init();
    return level;
  }

  LevelTestWorld world;
};

// The expected totals fit (stage - 10) / 3 rounded down: 72 gives 62 / 3 = 20, 73 gives 63 / 3 =
// 21 and 160 gives 150 / 3 = 50. Both moving counts are 0.35 of the total, rounded to the nearest
// whole number, so 21 buildings give 7.35 and thus 7 of each kind.
TEST_F(LevelSOTest, InfinityStagesScaleWithTheStage) {
  struct Case {
    int stage;
    int buildings;
    int leftRight;
    int upDown;
  };
  const Case cases[] = {
      {69, 12, 1, 2},  // below the threshold the authored values stand
      {70, 20, 7, 7},
      {71, 20, 7, 7},
      {72, 20, 7, 7},
      {73, 21, 7, 7},
      {100, 30, 10, 10},  // 0.35 x 30 is 10.5 in single precision: to the even 10
      {160, 50, 18, 18},  // 17.5 goes to the even 18
      {game::LevelCollectionSO::MAX_STAGE, 33330, 11666, 11666},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    game::LevelSO& level = AuthoredLevel();
    level.SetThemeAndInfinityLevel(c.stage);
    EXPECT_EQ(level.numberOfBuildings, c.buildings);
    EXPECT_EQ(level.leftRightMovingBuildings, c.leftRight);
    EXPECT_EQ(level.upDownMovingBuildings, c.upDown);
  }
  // Ties the published limit to the total reached at MAX_STAGE in the table above, so the two
  // constants cannot drift apart unnoticed.
  EXPECT_EQ(game::LevelCollectionSO::MAX_BUILDINGS, 33330);
}

// Stage 5 lies below the threshold of 70 and leaves the counts alone; it does not bring back the
// authored 12, 1 and 2. What stage 100 wrote, 30 buildings with 10 moving sideways, therefore
// remains until something writes the fields again.
TEST_F(LevelSOTest, InfinityValuesStayInTheSharedDefinition) {
  game::LevelSO& level = AuthoredLevel();
  level.SetThemeAndInfinityLevel(100);
  level.SetThemeAndInfinityLevel(5);
  EXPECT_EQ(level.numberOfBuildings, 30);
  EXPECT_EQ(level.leftRightMovingBuildings, 10);
}

// Stages that are too low act like one below the threshold and keep the 12 authored buildings,
// while those above MAX_STAGE get its 33330. INT_MIN and INT_MAX show that the range check itself
// does not overflow.
TEST_F(LevelSOTest, StagesOutsideTheRangeAreClampedAndLogged) {
  struct Case {
    int stage;
    int buildings;
  };
  const Case cases[] = {
      {-5, 12}, {INT_MIN, 12}, {game::LevelCollectionSO::MAX_STAGE + 1, 33330}, {INT_MAX, 33330}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    engine::LogCapture log;
    game::LevelSO& level = AuthoredLevel();
    level.SetThemeAndInfinityLevel(c.stage);
    EXPECT_EQ(level.numberOfBuildings, c.buildings);
    // At least one building has to stand still. The authored case gives 1 + 2 = 3 against 11, the
    // largest one 11666 + 11666 = 23332 against 33329.
    EXPECT_TRUE(level.leftRightMovingBuildings + level.upDownMovingBuildings <=
                level.numberOfBuildings - 1);
    // The message carries the stage as it was passed in, not the clamped value.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Stage out of range: " + std::to_string(c.stage)));
  }
}

// From stage 70 the country is the entry at stage mod the number of countries: 70 mod 3 = 1 gives
// Japan and 72 mod 3 = 0 gives Singapore. The cases share one level and must run in this order.
// For stage 5 the same sum would give index 2, China, so Japan proves that the previous country
// was kept.
TEST_F(LevelSOTest, InfinityStagesRotateThroughTheCountries) {
  game::LevelSO& level =
      world.Level("rotating", {Country::Singapore, Country::Japan, Country::China});
  level.Init();
  EXPECT_EQ(level.country, Country::Singapore);
  const std::pair<int, Country> cases[] = {{70, Country::Japan},
                                           {71, Country::China},
                                           {72, Country::Singapore},
                                           {73, Country::Japan},
                                           {5, Country::Japan}};  // below 70 the last one stays
  for (const auto& [stage, country] : cases) {
    SCOPED_TRACE(stage);
    level.SetThemeAndInfinityLevel(stage);
    EXPECT_EQ(level.country, country);
    // Stops the test here, since the next line dereferences the pointer.
    ASSERT_NE(level.currentCountryThemeSO, nullptr);
    EXPECT_EQ(level.currentCountryThemeSO->name(), std::string(game::CountryName(country)) + "_1");
    EXPECT_EQ(NameOf(level.GetRandomBuilding()), "b/" + std::string(game::CountryName(country)));
  }
}

// An empty country list must not reach the modulo, which would divide by zero. The counts still
// scale, 65 / 3 = 21, and a theme is drawn for whatever country the field holds.
TEST_F(LevelSOTest, InfinityStageWithoutCountriesKeepsTheCurrentOne) {
  game::LevelSO& level = world.Level("countryless", {});
  level.Init();
  EXPECT_EQ(level.currentCountryThemeSO, nullptr);
  // Set by hand after Init, because with no countries listed Init left the level without a theme.
  level.country = Country::US;
  level.SetThemeAndInfinityLevel(75);
  EXPECT_EQ(level.country, Country::US);
  EXPECT_EQ(level.numberOfBuildings, 21);
  EXPECT_EQ(NameOf(level.GetRandomBuilding()), "b/US");
}

// Each listed column type appends the templates of the matching column to the draw list, so a
// repeated type appends them again. Where a theme has two columns of one type the first is used,
// which is why two/ignored does not appear.
TEST_F(LevelSOTest, ColumnTypeListedTwiceIsDrawnTwiceAsOften) {
  auto& theme =
      world.Theme("wide", {world.Column(BuildingColumnType::tile_2_column, {"two/a", "two/b"}),
                           world.Column(BuildingColumnType::tile_3_column, {"three/c"}),
                           world.Column(BuildingColumnType::tile_2_column, {"two/ignored"})});
  world.collection.countrySOThemes = {{Country::Japan, {&theme}}};
  world.collection.Init();
  game::LevelSO& level =
      world.Level("weighted", {Country::Japan},
                  {BuildingColumnType::tile_2_column, BuildingColumnType::tile_2_column,
                   BuildingColumnType::tile_3_column});
  level.Init();

  std::vector<std::string> listed;
  for (const auto& tpl : level.jumpBuildingsPrefabs) {
    listed.push_back(NameOf(tpl));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"two/a", "two/b", "two/a", "two/b", "three/c"}));

  std::map<std::string, int> draws;
  // The list has five entries, so 30000 draws give about 6000 for three/c and 12000 each for two/a
  // and two/b, a ratio of 2.
  for (int i = 0; i < 30000; ++i) {
    ++draws[NameOf(level.GetRandomBuilding())];
  }
  // Has to be an assertion: reading a missing name through the map would insert a zero, and the
  // ratios below would divide by it.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_NEAR(draws["two/a"] / static_cast<double>(draws["three/c"]), 2.0, 0.15);
  EXPECT_NEAR(draws["two/b"] / static_cast<double>(draws["three/c"]), 2.0, 0.15);
}

// The plain China theme has a tile_2_column and nothing else. The type it lacks is logged and left
// out, and the level can still draw from the one that matched.
TEST_F(LevelSOTest, MissingColumnTypeIsSkippedWithAnError) {
  game::LevelSO& level =
      world.Level("narrow", {Country::China},
                  {BuildingColumnType::tile_1_column, BuildingColumnType::tile_2_column});
  // Capture starts before Init, since that is the call that logs the error.
  engine::LogCapture log;
  level.Init();
  ASSERT_EQ(level.jumpBuildingsPrefabs.size(), 1u);
  EXPECT_EQ(NameOf(level.jumpBuildingsPrefabs[0]), "b/China");
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Theme China_1 has no building column: tile_1_column"));
}

// The counter picks a position in landmarkRandomOrder, wrapped to its length, and the value there
// picks the landmark. With {2, 0, 1}, counter 4 wraps to position 1 and gives landmark 0. A
// negative counter must wrap upwards, as the remainder in C++ can be negative: INT_MIN leaves -2,
// which becomes position 1.
TEST_F(LevelSOTest, LandmarksWalkTheShuffledCycle) {
  game::LevelSO& level = world.Level("landmarks", {Country::Japan});
  level.Init();
  // Replaces the shuffled order after Init, because applying a theme with landmarks would shuffle
  // it anew.
  level.landmarkRandomOrder = {2, 0, 1};
  const std::pair<int, const char*> cases[] = {
      {0, "l/Japan/2"}, {1, "l/Japan/0"}, {2, "l/Japan/1"},  {3, "l/Japan/2"},
      {4, "l/Japan/0"}, {5, "l/Japan/1"}, {-1, "l/Japan/1"}, {INT_MIN, "l/Japan/0"}};
  for (const auto& [counter, expected] : cases) {
    EXPECT_EQ(NameOf(level.GetRandomLandmarkBuilding(counter)), expected) << counter;
  }
}

// Three landmarks have 3! = 6 orders, so 6000 shuffles put about 1000 on each. The standard
// deviation is near 29, which makes the tolerance of 150 about five deviations wide.
TEST_F(LevelSOTest, LandmarkOrderIsAUniformShuffle) {
  game::LevelSO& level = world.Level("shuffled", {Country::Japan});
  std::map<std::vector<int>, int> orders;
  for (int i = 0; i < 6000; ++i) {
    // Applying a stage is enough to take the theme and shuffle; Init is not needed first.
    level.SetThemeAndInfinityLevel(0);
    ++orders[level.landmarkRandomOrder];
  }
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, count] : orders) {
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2}));
    EXPECT_NEAR(count, 1000, 150);
  }
}

// A missing landmark backdrop and an empty one must behave alike. The level changes theme but
// keeps the list and the order from Japan together, since an order made for one list could point
// past the end of another.
TEST_F(LevelSOTest, ThemeWithoutLandmarksKeepsThePreviousOrder) {
  struct Case {
    const char* what;
    std::vector<game::BackdropClass> backdrops;
  };
  const Case cases[] = {
      {"no landmark backdrop", {world.Backdrop(BackdropType::Cloud, {"cloud"})}},
      {"an empty landmark list", {world.Backdrop(BackdropType::Landmark, {})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& bare =
        world.Theme(std::string("bare ") + c.what,
                    {world.Column(BuildingColumnType::tile_2_column, {"bare"})}, c.backdrops);
    world.collection.countrySOThemes[4] = {Country::Eskimo_Ice, {&bare}};
    world.collection.Init();

    game::LevelSO& level = world.Level(c.what, {Country::Japan, Country::Eskimo_Ice});
    level.Init();
    const auto* landmarks = level.landmarkBuildings;
    // A copy, because a reference would compare the member with itself after the stage change.
    const std::vector<int> order = level.landmarkRandomOrder;
    level.SetThemeAndInfinityLevel(71);  // 71 mod 2 wears Eskimo_Ice
    EXPECT_EQ(level.currentCountryThemeSO, &bare);
    EXPECT_EQ(level.landmarkBuildings, landmarks);
    EXPECT_EQ(level.landmarkRandomOrder, order);
    EXPECT_EQ(NameOf(level.GetRandomLandmarkBuilding(0)), "l/Japan/" + std::to_string(order[0]));
  }
}

// Covers a level that was not initialised, a column and a backdrop without templates, and backdrop
// kinds the theme does not have. All of them give an empty template or an empty text, so callers
// have to test the result before using it.
TEST_F(LevelSOTest, DrawsFromNothingGiveEmptyTemplates) {
  game::LevelSO& fresh = world.Level("fresh", {});
  EXPECT_FALSE(fresh.GetRandomBuilding());
  EXPECT_FALSE(fresh.GetRandomBackdropBuilding(BackdropType::Cloud));
  EXPECT_FALSE(fresh.GetRandomLandmarkBuilding(3));
  EXPECT_EQ(fresh.PutRandomBackground(), "");

  auto& sparse = world.Theme("sparse", {world.Column(BuildingColumnType::tile_2_column, {})},
                             {world.Backdrop(BackdropType::Cloud, {})});
  world.collection.countrySOThemes = {{Country::US, {&sparse}}};
  world.collection.Init();
  game::LevelSO& level = world.Level("sparse", {Country::US});
  level.Init();
  EXPECT_EQ(level.currentCountryThemeSO, &sparse);
  EXPECT_FALSE(level.GetRandomBuilding());
  EXPECT_FALSE(level.GetRandomBackdropBuilding(BackdropType::Cloud));
  EXPECT_FALSE(level.GetRandomBackdropBuilding(BackdropType::Tree));
  EXPECT_FALSE(level.GetRandomLandmarkBuilding(0));
}

// Two clouds share 200 draws, about 100 each with a deviation near 7, so more than 60 is a wide
// margin. Exactly two names also means that the tree was not drawn.
TEST_F(LevelSOTest, BackdropDrawsStayWithinTheirKind) {
  auto& theme = world.Theme("city", {world.Column(BuildingColumnType::tile_2_column, {"b"})},
                            {world.Backdrop(BackdropType::Cloud, {"cloud/a", "cloud/b"}),
                             world.Backdrop(BackdropType::Tree, {"tree/a"})});
  world.collection.countrySOThemes = {{Country::Singapore, {&theme}}};
  world.collection.Init();
  game::LevelSO& level = world.Level("city", {Country::Singapore});
  level.Init();
  std::map<std::string, int> draws;
  for (int i = 0; i < 200; ++i) {
    ++draws[NameOf(level.GetRandomBackdropBuilding(BackdropType::Cloud))];
  }
  EXPECT_EQ(draws.size(), 2u);
  EXPECT_GT(draws["cloud/a"], 60);
  EXPECT_GT(draws["cloud/b"], 60);
}

TEST_F(LevelSOTest, BackgroundIsTheDrawnThemesId) {
  auto& id = world.assets.Create<game::StringVariable>("bg");
  id.SetValue("bg_Japan_1");
  // Entry 1 is Japan in the plain list. China's theme keeps a null id, which has to come out as an
  // empty text after stage 71 (71 mod 2 = 1).
  world.collection.countrySOThemes[1].countryThemes[0]->bgSpritesIndex = &id;
  game::LevelSO& level = world.Level("pictured", {Country::Japan, Country::China});
  level.Init();
  EXPECT_EQ(level.PutRandomBackground(), "bg_Japan_1");
  level.SetThemeAndInfinityLevel(71);
  EXPECT_EQ(level.PutRandomBackground(), "");
}

// The country field moves on although the look does not, so after such a stage the two can
// disagree: the level says US and draws b/Japan.
TEST_F(LevelSOTest, CountryWithoutThemeKeepsThePreviousLook) {
  world.collection.countrySOThemes.erase(world.collection.countrySOThemes.begin() + 3);  // US
  world.collection.Init();
  game::LevelSO& level = world.Level("lost", {Country::Japan, Country::US});
  level.Init();
  engine::LogCapture log;
  level.SetThemeAndInfinityLevel(71);  // wears US, which has no theme
  EXPECT_EQ(level.country, Country::US);
  EXPECT_EQ(NameOf(level.GetRandomBuilding()), "b/Japan");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No theme for country: US"));

  game::LevelSO& orphan = world.Level("orphan", {Country::Japan});
  // Without a collection Init logs the level's name and leaves it with nothing to draw.
  orphan.countryCollectionSO = nullptr;
  orphan.Init();
  EXPECT_FALSE(orphan.GetRandomBuilding());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level without a theme collection: orphan"));
}

}  // namespace
