/*
 * Loads the game's theme and level data with its own loaders and checks the result as content:
 * complete themes, a difficulty curve with breathers, and stages that can be laid out. Themes load
 * first, because a level's countries and building widths are checked against the theme collection,
 * and both collections are initialised before a stage is looked up. A lookup that accepts names by
 * their shape replaces the art. The last test feeds unrelated JSON documents to both loaders and
 * expects errors and empty collections.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelSO.h"
#include "game/levels/ThemeLoader.h"
#include "tests/game/levels/LevelTestWorld.h"

namespace {

namespace fs = std::filesystem;
using game::BackdropType;
using game::BuildingColumnType;
using game::Country;
using levels_test::NameOf;

const fs::path ASSETS = fs::path(SKYLEAP_ASSET_DIR) / "data";

// Stands in for the art's templates: knows every name of the agreed shape.
class FakeTemplates {
 public:
  // The whole name must match: building/Japan/tile_2_column/a gets a template, while tile_5_column
  // or a capital letter at the end gets null. The returned function keeps a pointer to this
  // object, so it must not outlive it.
  game::TemplateLookup Lookup() {
    return [this](std::string_view name) -> const engine::Template* {
      static const std::regex shape(
          "(building/(Singapore|Japan|China|US|Eskimo_Ice)/tile_[1-4]_column|"
          "backdrop/(Singapore|Japan|China|US|Eskimo_Ice)/"
          "(Landmark|Building|BackBuilding|Cloud|Tree))/[a-z]");
      const std::string text(name);
      return std::regex_match(text, shape) ? world.Tpl(text) : nullptr;
    };
  }
  levels_test::LevelTestWorld world;
};

class LevelDataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::Seed(2024);
    protocol::DataLoadResult themes = game::ThemeLoader::LoadFile(
        ASSETS / "themes.json", templates.Lookup(), templates.world.assets, collection());
    // ASSERT leaves SetUp here, so levels are not loaded against a theme collection that failed to
    // load.
    ASSERT_TRUE(themes.ok()) << themes.errors.front();
    EXPECT_TRUE(themes.warnings.empty());
    protocol::DataLoadResult loaded = game::LevelLoader::LoadFile(
        ASSETS / "levels.json", collection(), templates.world.assets, levels);
    ASSERT_TRUE(loaded.ok()) << loaded.errors.front();
    EXPECT_TRUE(loaded.warnings.empty());
    collection().Init();
    levels.Init();
  }

  game::CountryThemeCollectionSO& collection() { return templates.world.collection; }

  // levels points at LevelSO objects that live in templates.world.assets, so templates is declared
  // first and destroyed last.
  FakeTemplates templates;
  game::LevelCollectionSO levels;
};

TEST_F(LevelDataFilesTest, EveryCountryHasACompleteTheme) {
  for (Country country : game::ALL_COUNTRIES) {
    const std::string name(game::CountryName(country));
    SCOPED_TRACE(name);
    ASSERT_TRUE(collection().countryThemeMap.contains(country));
    const auto& themes = *collection().countryThemeMap.at(country);
    ASSERT_FALSE(themes.empty());
    for (const game::CountryThemeSO* theme : themes) {
      ASSERT_NE(theme->bgSpritesIndex, nullptr);
      EXPECT_TRUE(theme->bgSpritesIndex->Value.starts_with("bg_" + name + "_"));
      // A theme needs all the building widths, but of the backdrops only a landmark. Other
      // backdrops are checked just when present, for names that belong to the same country and
      // type.
      for (BuildingColumnType type : game::ALL_BUILDING_COLUMN_TYPES) {
        const game::BuildingColumnClass* column = theme->FindBuildingColumn(type);
        ASSERT_NE(column, nullptr) << game::BuildingColumnTypeName(type);
        for (const auto& tpl : column->buildingsPrefabs) {
          EXPECT_TRUE(NameOf(tpl).starts_with(
              "building/" + name + "/" + std::string(game::BuildingColumnTypeName(type)) + "/"));
        }
      }
      ASSERT_NE(theme->FindBackdrop(BackdropType::Landmark), nullptr);
      for (const auto& [type, backdrop] : theme->backdropMap) {
        for (const auto& tpl : backdrop->bgbuildingsPrefabs) {
          EXPECT_TRUE(NameOf(tpl).starts_with("backdrop/" + name + "/" +
                                              std::string(game::BackdropTypeName(type)) + "/"));
        }
      }
    }
  }
}

// How hard a stage plays, roughly: the gap to clear, the height steps, how many roofs move and
// how fast, and the share of one-column roofs.
float Difficulty(const game::LevelSO& level) {
  // Example: gap 2, random part 1, steps of at most 0.5, 4 movers at speed 1 and one narrow type
  // in four give 2 + 0.5 + 0.5 + 1 + 0.25 = 4.25. The list of types must not be empty, or the last
  // term divides by zero; the loader refuses such a level.
  const auto narrow = std::count(level.buildingColumnTypes.begin(), level.buildingColumnTypes.end(),
                                 BuildingColumnType::tile_1_column);
  const float movers =
      static_cast<float>(level.leftRightMovingBuildings + level.upDownMovingBuildings);
  return level.buildingDistance + level.randomMaxDistance * 0.5f +
         std::max(std::abs(level.buildingMaxDifference), std::abs(level.buildingMinDifference)) +
         movers * level.distanceMovedPerSec * 0.25f +
         static_cast<float>(narrow) / static_cast<float>(level.buildingColumnTypes.size());
}

TEST_F(LevelDataFilesTest, AuthoredStagesRiseInDifficultyWithABreatherAfterEachNewIdea) {
  // Stages 0 to 68 are authored; the infinity definition serves every stage after them.
  ASSERT_EQ(levels.levelSOs.size(), 70u);
  const game::LevelSO& infinity = *levels.levelSOs.back();
  EXPECT_EQ(levels.levelSOLinks.back().levelSO, &infinity);
  EXPECT_EQ(levels.levelSOLinks.back().NumberOfLevelsLinked, 1);
  // Five distinct values here and five entries on the next line together mean that no country is
  // listed twice.
  EXPECT_EQ(std::set<Country>(infinity.Countries.begin(), infinity.Countries.end()).size(), 5u);
  EXPECT_EQ(infinity.Countries.size(), 5u);

  std::set<Country> worn;
  std::vector<float> difficulty;
  int firstStep = -1;
  int firstLeftRight = -1;
  int firstUpDown = -1;
  for (int stage = 0; stage < 69; ++stage) {
    SCOPED_TRACE(stage);
    const game::LevelSO& level = *levels.GetCurrentLevelSO(stage);
    ASSERT_NE(&level, &infinity);
    worn.insert(level.Countries.begin(), level.Countries.end());
    EXPECT_FLOAT_EQ(level.firstBuildingSpawnHeight, -9.0f);
    EXPECT_GE(level.buildingDistance, 1.5f);
    EXPECT_LE(level.buildingDistance, 4.0f);
    EXPECT_GE(level.randomMaxDistance, 0.0f);
    EXPECT_LE(level.randomMaxDistance, 2.0f);
    EXPECT_GE(level.lowestBuildingHeight, -10.0f);
    EXPECT_LE(level.highestBuildingHeight, 2.0f);
    EXPECT_LE(
        std::max(std::abs(level.buildingMaxDifference), std::abs(level.buildingMinDifference)),
        2.5f);
    // Stages without movers may leave both motion values at zero, which would fail the lower
    // limits.
    if (level.leftRightMovingBuildings + level.upDownMovingBuildings > 0) {
      EXPECT_GE(level.maxMovementDistance, 0.5f);
      EXPECT_LE(level.maxMovementDistance, 2.0f);
      EXPECT_GE(level.distanceMovedPerSec, 0.5f);
      EXPECT_LE(level.distanceMovedPerSec, 2.5f);
    }
    if (firstStep < 0 && level.buildingMaxDifference != level.buildingMinDifference) {
      firstStep = stage;
    }
    if (firstLeftRight < 0 && level.leftRightMovingBuildings > 0) {
      firstLeftRight = stage;
    }
    if (firstUpDown < 0 && level.upDownMovingBuildings > 0) {
      firstUpDown = stage;
    }
    difficulty.push_back(Difficulty(level));
  }
  EXPECT_EQ(worn.size(), 5u);
  // Something new comes early: height steps within the first five stages, a first gentle mover
  // by stage 8 (index 7), both kinds by stage 20.
  EXPECT_GT(firstStep, 0);
  EXPECT_LT(firstStep, 5);
  // ASSERT, since the value is used as a stage number next and -1 stands for none found.
  ASSERT_GE(firstLeftRight, 0);
  EXPECT_LE(firstLeftRight, 7);
  EXPECT_EQ(levels.GetCurrentLevelSO(firstLeftRight)->leftRightMovingBuildings, 1);
  EXPECT_LE(levels.GetCurrentLevelSO(firstLeftRight)->distanceMovedPerSec, 0.6f);
  ASSERT_GE(firstUpDown, 0);
  EXPECT_LT(firstUpDown, 20);
  EXPECT_EQ(levels.GetCurrentLevelSO(firstUpDown)->upDownMovingBuildings, 1);
  // Every new high of difficulty is followed within five stages by an easier one, and the
  // last stages are the hardest.
  float high = difficulty[0];
  // The bound keeps five stages in the window: with 69 stages the last one tested is 63, which
  // looks at 64 to 68. A new high after that is not tested for a breather.
  for (std::size_t stage = 1; stage + 5 < difficulty.size(); ++stage) {
    // Compared with the highest so far, not with the stage before, so a climb back after a
    // breather counts only once it passes the old high. The small margin keeps float noise from
    // counting as a rise.
    if (difficulty[stage] > high + 1e-4f) {
      high = difficulty[stage];
      const auto next = difficulty.begin() + static_cast<std::ptrdiff_t>(stage) + 1;
      EXPECT_LT(*std::min_element(next, next + 5), difficulty[stage])
          << "no breather after stage " << stage + 1;
    }
  }
  EXPECT_FLOAT_EQ(difficulty.back(), *std::max_element(difficulty.begin(), difficulty.end()));
  // Averages the stages from the first index up to but not including the second, so the three
  // ranges below split the 69 stages into thirds of 23.
  auto mean = [&](std::size_t from, std::size_t to) {
    float sum = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
      sum += difficulty[i];
    }
    return sum / static_cast<float>(to - from);
  };
  EXPECT_LT(mean(0, 23), mean(23, 46));
  EXPECT_LT(mean(23, 46), mean(46, 69));
}

TEST_F(LevelDataFilesTest, EveryStageCanBeLaidOut) {
  std::vector<int> stages;
  for (int stage = 0; stage <= 300; ++stage) {
    stages.push_back(stage);
  }
  stages.push_back(game::LevelCollectionSO::MAX_STAGE);
  for (int stage : stages) {
    SCOPED_TRACE(stage);
    game::LevelSO& level = *levels.GetCurrentLevelSO(stage);
    // Has to run before the checks, which read the theme and prefabs it sets for this stage.
    // Stages past 68 share a single LevelSO, so each call also has to replace what the previous
    // stage left there.
    level.SetThemeAndInfinityLevel(stage);
    ASSERT_NE(level.currentCountryThemeSO, nullptr);
    EXPECT_TRUE(level.currentCountryThemeSO->name().starts_with(game::CountryName(level.country)));
    EXPECT_FALSE(level.jumpBuildingsPrefabs.empty());
    EXPECT_GE(level.numberOfBuildings, 1);
    // The first building never moves, so the infinity stages too must keep one building without
    // motion, however high the stage number gets.
    EXPECT_LE(level.leftRightMovingBuildings + level.upDownMovingBuildings,
              level.numberOfBuildings - 1);
    EXPECT_TRUE(level.GetRandomLandmarkBuilding(stage));
    EXPECT_FALSE(level.PutRandomBackground().empty());
  }
}

// Every document of a JSON conformance suite: valid or not, none is a level or theme file, and
// none may bring the loaders down.
TEST(LevelDataFiles, AnyJsonIsRefusedCleanly) {
  const fs::path dir = fs::path(SKYLEAP_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
  if (!fs::is_directory(dir)) {
    GTEST_SKIP() << "no test data at " << dir;
  }
  // The loop uses only EXPECT, which carries on after a failure, so the SetEcho(true) behind it is
  // reached. An ASSERT in there would return early and leave echo off for the tests that follow.
  engine::Log::SetEcho(false);
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    // New objects for each file, so leftovers from one document can neither hide nor cause a
    // failure in the next.
    FakeTemplates templates;
    game::LevelCollectionSO levels;
    const protocol::DataLoadResult themes = game::ThemeLoader::LoadFile(
        entry.path(), templates.Lookup(), templates.world.assets, templates.world.collection);
    const protocol::DataLoadResult loaded = game::LevelLoader::LoadFile(
        entry.path(), templates.world.collection, templates.world.assets, levels);
    const std::string prefix = entry.path().filename().string() + ": ";
    for (const protocol::DataLoadResult* result : {&themes, &loaded}) {
      EXPECT_FALSE(result->ok());
      for (const std::string& error : result->errors) {
        EXPECT_TRUE(error.starts_with(prefix)) << error;
      }
    }
    EXPECT_TRUE(templates.world.collection.countrySOThemes.empty());
    EXPECT_TRUE(levels.levelSOLinks.empty());
    ++files;
  }
  engine::Log::SetEcho(true);
  // Catches a folder that exists but holds few or no files, where the loop would prove next to
  // nothing.
  EXPECT_GT(files, 300);
}

}  // namespace
