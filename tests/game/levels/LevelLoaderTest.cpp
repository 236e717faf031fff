/*
 * Feeds level documents as text to the loader and checks what comes out: each value in its field,
 * defaults for keys left out, and for a bad document an error that names the exact place. Two of
 * the tests start from one valid JSON tree and write it back to text for the loader. Countries and
 * building widths are checked against the fixture's theme collection, so its gaps decide which
 * levels are refused. A refused document must leave neither levels in the assets nor links in the
 * collection.
 */
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelSO.h"
#include "tests/game/levels/LevelTestWorld.h"

namespace {

using game::BuildingColumnType;
using game::Country;
using nlohmann::json;

// Level_01 sets its numbers to values that differ from the defaults tested below, while Level_02
// has only a name, countries and building types and so shows those defaults. Level_01 is linked
// twice, which covers reuse of a level. Each call parses a new document, so a caller may change
// its copy freely.
json ValidLevels() {
  return json::parse(R"({
    "levels": [
      { "name": "Level_01", "countries": ["Singapore"],
        "building_column_types": ["tile_3_column", "tile_2_column", "tile_3_column"],
        "number_of_buildings": 12, "first_building_spawn_height": -8.5,
        "building_distance": 2.5, "random_max_distance": 1.25,
        "lowest_building_height": -9.5, "highest_building_height": 1.5,
        "building_max_difference": 1.75, "building_min_difference": -0.75,
        "left_right_moving_buildings": 3, "up_down_moving_buildings": 2,
        "max_movement_distance": 1.5, "distance_moved_per_sec": -2.25 },
      { "name": "Level_02", "countries": ["Japan"],
        "building_column_types": ["tile_2_column"] }
    ],
    "links": [
      { "level": "Level_01", "number_of_levels_linked": 3 },
      { "level": "Level_02", "number_of_levels_linked": 100 },
      { "level": "Level_01", "number_of_levels_linked": 1 }
    ]
  })");
}

class LevelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These themes have only two- and three-column buildings, and Japan_2 keeps just the
    // two-column one, so a level set in Japan can use no width but tile_2_column.
    auto columns = [&](const std::string& country) {
      return std::vector{
          world.Column(BuildingColumnType::tile_2_column, {"building/" + country + "/2"}),
          world.Column(BuildingColumnType::tile_3_column, {"building/" + country + "/3"})};
    };
    world.AddEntry(Country::Japan, {&world.Theme("Japan_1", columns("Japan")),
                                    &world.Theme("Japan_2", {columns("Japan")[0]})});
    world.AddEntry(Country::Singapore, {&world.Theme("Singapore_1", columns("Singapore"))});
    // China is in the collection with no themes and US is not there at all; the broken cases below
    // expect the same kind of message for both.
    world.AddEntry(Country::China, {});
  }

  protocol::DataLoadResult Load(const std::string& text) {
    return game::LevelLoader::Load(text, "levels.json", world.collection, world.assets, levels);
  }

  // levels refers to LevelSO objects kept in world.assets, so world is declared first and outlives
  // it.
  levels_test::LevelTestWorld world;
  game::LevelCollectionSO levels;
};

TEST_F(LevelLoaderTest, EveryEditorValueReachesItsField) {
  const protocol::DataLoadResult result = Load(ValidLevels().dump());
  ASSERT_TRUE(result.ok()) << result.errors.front();
  ASSERT_EQ(levels.levelSOLinks.size(), 3u);
  const game::LevelSO& level = *levels.levelSOLinks[0].levelSO;
  EXPECT_EQ(level.name(), "Level_01");
  EXPECT_EQ(level.countryCollectionSO, &world.collection);
  EXPECT_EQ(level.Countries, std::vector<Country>{Country::Singapore});
  EXPECT_EQ(level.buildingColumnTypes,
            (std::vector{BuildingColumnType::tile_3_column, BuildingColumnType::tile_2_column,
                         BuildingColumnType::tile_3_column}));
  EXPECT_EQ(level.numberOfBuildings, 12);
  EXPECT_FLOAT_EQ(level.firstBuildingSpawnHeight, -8.5f);
  EXPECT_FLOAT_EQ(level.buildingDistance, 2.5f);
  EXPECT_FLOAT_EQ(level.randomMaxDistance, 1.25f);
  EXPECT_FLOAT_EQ(level.lowestBuildingHeight, -9.5f);
  EXPECT_FLOAT_EQ(level.highestBuildingHeight, 1.5f);
  EXPECT_FLOAT_EQ(level.buildingMaxDifference, 1.75f);
  EXPECT_FLOAT_EQ(level.buildingMinDifference, -0.75f);
  EXPECT_EQ(level.leftRightMovingBuildings, 3);
  EXPECT_EQ(level.upDownMovingBuildings, 2);
  EXPECT_FLOAT_EQ(level.maxMovementDistance, 1.5f);
  // A negative speed is accepted as it stands, unlike a negative gap or movement distance, which
  // the loader refuses.
  EXPECT_FLOAT_EQ(level.distanceMovedPerSec, -2.25f);

  const game::LevelSO& defaults = *levels.levelSOLinks[1].levelSO;
  EXPECT_EQ(defaults.numberOfBuildings, 10);
  EXPECT_FLOAT_EQ(defaults.firstBuildingSpawnHeight, -9.0f);
  EXPECT_FLOAT_EQ(defaults.buildingDistance, 2.0f);
  EXPECT_FLOAT_EQ(defaults.randomMaxDistance, 1.0f);
  EXPECT_FLOAT_EQ(defaults.lowestBuildingHeight, -10.0f);
  EXPECT_FLOAT_EQ(defaults.highestBuildingHeight, 2.0f);
  EXPECT_EQ(defaults.leftRightMovingBuildings + defaults.upDownMovingBuildings, 0);
  EXPECT_FLOAT_EQ(defaults.maxMovementDistance + defaults.distanceMovedPerSec, 0.0f);

  EXPECT_EQ(levels.levelSOLinks[1].NumberOfLevelsLinked, 100);
  // Two links to the same name share one LevelSO, so a change made through one link shows in the
  // other.
  EXPECT_EQ(levels.levelSOLinks[2].levelSO, &level);
  world.collection.Init();
  levels.Init();
  // Init spreads the links into one entry per stage: 3 + 100 + 1 = 104. Stages 0 to 2 are
  // Level_01, 3 to 102 are Level_02, and 103, the last, is Level_01 again.
  EXPECT_EQ(levels.levelSOs.size(), 104u);
  EXPECT_EQ(levels.GetCurrentLevelSO(103), &level);
}

TEST_F(LevelLoaderTest, BrokenDocumentsAreRefusedWithTheirField) {
  // breakIt edits a valid document in place, and error is the full text the loader has to report
  // for it, with file, path and reason.
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* error;
  };
  // The return type has to be spelled out: without it the lambda would return a copy of Level_02,
  // and the edits would never reach the document.
  auto level = [](json& d) -> json& { return d["levels"][1]; };
  // Level_02 writes few keys, so many cases are judged against defaults: a lowest_building_height
  // of 3, for example, lies above the default highest of 2.
  const Case cases[] = {
      {"no buildings", [&](json& d) { level(d)["number_of_buildings"] = 0; },
       "levels.json: levels[1].number_of_buildings: must be at least 1"},
      {"more buildings than a stage can hold",
       [&](json& d) { level(d)["number_of_buildings"] = 33331; },
       "levels.json: levels[1].number_of_buildings: must be at most 33330"},
      {"buildings as text", [&](json& d) { level(d)["number_of_buildings"] = "ten"; },
       "levels.json: levels[1].number_of_buildings: must be an integer"},
      {"buildings as fraction", [&](json& d) { level(d)["number_of_buildings"] = 2.5; },
       "levels.json: levels[1].number_of_buildings: must be an integer"},
      {"buildings beyond 32 bits",
       [&](json& d) { level(d)["number_of_buildings"] = 10000000000LL; },
       "levels.json: levels[1].number_of_buildings: integer out of range"},
      {"every building moves",
       [&](json& d) {
         // Level_02 has the default of 10 buildings. Each count would fit alone, but 6 + 4 = 10 is
         // above the 9 that may move, so the error names the level and not one field.
         level(d)["left_right_moving_buildings"] = 6;
         level(d)["up_down_moving_buildings"] = 4;
       },
       "levels.json: levels[1]: left_right_moving_buildings + up_down_moving_buildings (10) must "
       "be at most number_of_buildings - 1 (9): the first building never moves"},
      {"negative movers", [&](json& d) { level(d)["up_down_moving_buildings"] = -1; },
       "levels.json: levels[1].up_down_moving_buildings: must not be negative"},
      {"no countries", [&](json& d) { level(d)["countries"] = json::array(); },
       "levels.json: levels[1].countries: must list at least one country"},
      {"countries missing", [&](json& d) { level(d).erase("countries"); },
       "levels.json: levels[1].countries: missing"},
      {"unknown country", [&](json& d) { level(d)["countries"] = {"Mars"}; },
       "levels.json: levels[1].countries[0]: unknown country \"Mars\""},
      {"country without themes",
       [&](json& d) {
         // Braces around plain strings make a JSON array; nlohmann builds an object only when each
         // element is a pair that starts with a string. Singapore has a theme, so the error has to
         // point at index 1.
         level(d)["countries"] = {"Singapore", "China"};
       },
       "levels.json: levels[1].countries[1]: no theme for China"},
      {"country not in the collection", [&](json& d) { level(d)["countries"] = {"US"}; },
       "levels.json: levels[1].countries[0]: no theme for US"},
      {"width missing from a theme",
       [](json& d) {
         // Level_01 is changed here because it asks for tile_3_column. Singapore_1 and Japan_1
         // have that width and Japan_2 has not; a single theme without it is enough to refuse the
         // level.
         d["levels"][0]["countries"] = {"Singapore", "Japan"};
       },
       "levels.json: levels[0].building_column_types[0]: theme \"Japan_2\" of Japan has no "
       "tile_3_column buildings"},
      {"no widths", [&](json& d) { level(d)["building_column_types"] = json::array(); },
       "levels.json: levels[1].building_column_types: must list at least one type"},
      {"unknown width", [&](json& d) { level(d)["building_column_types"] = {"tile_9_column"}; },
       "levels.json: levels[1].building_column_types[0]: unknown building column type "
       "\"tile_9_column\""},
      {"clamp band upside down", [&](json& d) { level(d)["lowest_building_height"] = 3; },
       "levels.json: levels[1].lowest_building_height: must not be above highest_building_height"},
      {"negative gap", [&](json& d) { level(d)["building_distance"] = -1; },
       "levels.json: levels[1].building_distance: must not be negative"},
      {"negative random gap", [&](json& d) { level(d)["random_max_distance"] = -0.5; },
       "levels.json: levels[1].random_max_distance: must not be negative"},
      {"negative band", [&](json& d) { level(d)["max_movement_distance"] = -2; },
       "levels.json: levels[1].max_movement_distance: must not be negative"},
      {"speed as boolean", [&](json& d) { level(d)["distance_moved_per_sec"] = true; },
       "levels.json: levels[1].distance_moved_per_sec: must be a number"},
      {"misspelt key", [&](json& d) { level(d)["numbr_of_buildings"] = 5; },
       "levels.json: levels[1]: unknown key \"numbr_of_buildings\""},
      {"level not an object", [](json& d) { d["levels"][1] = "Level_02"; },
       "levels.json: levels[1]: must be a JSON object"},
      {"unnamed level", [&](json& d) { level(d).erase("name"); },
       "levels.json: levels[1].name: missing"},
      {"level defined twice", [&](json& d) { level(d)["name"] = "Level_01"; },
       "levels.json: levels[1].name: level \"Level_01\" is defined twice"},
      {"no links", [](json& d) { d["links"] = json::array(); },
       "levels.json: links: must list at least one link"},
      {"links missing", [](json& d) { d.erase("links"); }, "levels.json: links: missing"},
      {"link to an unknown level", [](json& d) { d["links"][2]["level"] = "Level_99"; },
       "levels.json: links[2].level: unknown level \"Level_99\""},
      {"link of no stages", [](json& d) { d["links"][0]["number_of_levels_linked"] = 0; },
       "levels.json: links[0].number_of_levels_linked: must be between 1 and 100"},
      {"link of too many stages", [](json& d) { d["links"][0]["number_of_levels_linked"] = 101; },
       "levels.json: links[0].number_of_levels_linked: must be between 1 and 100"},
      {"link without count", [](json& d) { d["links"][1].erase("number_of_levels_linked"); },
       "levels.json: links[1].number_of_levels_linked: missing"},
      {"document is a list", [](json& d) { d = json::array(); },
       "levels.json: must be a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = ValidLevels();
    c.breakIt(doc);
    const protocol::DataLoadResult result = Load(doc.dump());
    EXPECT_FALSE(result.ok());
    // Looks through the whole list, as one edit may cause several errors: the expected one must
    // match word for word but need not come first.
    EXPECT_NE(std::find(result.errors.begin(), result.errors.end(), c.error), result.errors.end())
        << (result.errors.empty() ? std::string("no error") : result.errors.front());
    // Nothing may stay behind, not even the untouched level. world and levels are shared by all
    // the cases, so a leftover from one would also fail those after it.
    EXPECT_TRUE(world.assets.FindAll<game::LevelSO>().empty());
    EXPECT_TRUE(levels.levelSOLinks.empty());
  }
}

TEST_F(LevelLoaderTest, MalformedJsonIsRefused) {
  // These texts break the JSON syntax itself, with an unclosed object, a literal cut short or a
  // trailing comma, so the field checks are not reached and exactly one error is expected.
  for (const char* text : {"", "{", "{\"levels\": [}", "nul", "{\"links\": 1,}"}) {
    const protocol::DataLoadResult result = Load(text);
    ASSERT_EQ(result.errors.size(), 1u) << text;
    // Only the start is compared, so the parser's own wording after it may change without failing
    // the test.
    EXPECT_TRUE(result.errors[0].starts_with("levels.json: malformed JSON: ")) << text;
  }
}

}  // namespace
