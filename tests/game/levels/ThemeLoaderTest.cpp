/*
 * Feeds theme documents to the theme loader and checks the collection, the assets and the messages
 * that come out. A shared valid document is the base: one test reads it back in full, the others
 * alter it or follow it with a failing load. The fixture supplies a template lookup and a fresh
 * world for each test. The broken cases run against one world, so anything a refused load left
 * behind would show in the checks after it.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/ThemeLoader.h"
#include "tests/game/levels/LevelTestWorld.h"

namespace {

using nlohmann::json;

// Japan fills in every key, while US leaves out background_id and backdrops, and the Cloud
// backdrop leaves out its numbers, so one load covers both given and default values. The tests
// reach entries by position, such as countries[0] for Japan and backdrops[1] for Cloud, so
// reordering the lists changes what they damage.
json ValidThemes() {
  return json::parse(R"({
    "countries": [
      { "country": "Japan", "themes": [ {
          "name": "Japan_1", "background_id": "bg_Japan_1",
          "building_columns": [
            { "type": "tile_2_column", "buildings": ["building/Japan/tile_2_column/a"] },
            { "type": "tile_3_column", "buildings": ["building/Japan/tile_3_column/a"] } ],
          "backdrops": [
            { "type": "Landmark", "bg_buildings": ["backdrop/Japan/Landmark/a"],
              "bg_building_distance": 6, "building_spread_distance": 2.5,
              "random_min_height": -5, "random_max_height": -4 },
            { "type": "Cloud", "bg_buildings": ["backdrop/Japan/Cloud/a"] } ] } ] },
      { "country": "US", "themes": [ {
          "name": "US_1",
          "building_columns": [
            { "type": "tile_1_column", "buildings": ["building/US/tile_1_column/a"] } ] } ] }
    ]
  })");
}

class ThemeLoaderTest : public ::testing::Test {
 protected:
  // The name passed here is the prefix the expected messages start with, as in "themes.json:
  // countries: missing".
  protocol::DataLoadResult Load(const std::string& text) {
    return game::ThemeLoader::Load(text, "themes.json", lookup, world.assets, world.collection);
  }

  // Knows every name that starts with "building/" or "backdrop/".
  game::TemplateLookup lookup = [this](std::string_view name) -> const engine::Template* {
    // A name with either prefix gets a template from the test world, whatever follows the prefix;
    // "tower" or "x" ends in the null below, which the loader reports as an unknown template.
    if (name.starts_with("building/") || name.starts_with("backdrop/")) {
      return world.Tpl(std::string(name));
    }
    return nullptr;
  };
  // Declared after the lookup that uses it, which works because the lambda keeps only the this
  // pointer and touches the world when it is called, after construction.
  levels_test::LevelTestWorld world;
};

TEST_F(ThemeLoaderTest, ValidDocumentBecomesThemes) {
  const protocol::DataLoadResult result = Load(ValidThemes().dump());
  // The streamed text is evaluated only if the assertion fails, so front() is not called on the
  // empty error list of a good load.
  ASSERT_TRUE(result.ok()) << result.errors.front();
  EXPECT_TRUE(result.warnings.empty());
  ASSERT_EQ(world.collection.countrySOThemes.size(), 2u);
  const game::CountrySOTheme& japan = world.collection.countrySOThemes[0];
  EXPECT_EQ(japan.country, game::Country::Japan);
  ASSERT_EQ(japan.countryThemes.size(), 1u);
  game::CountryThemeSO& theme = *japan.countryThemes[0];
  EXPECT_EQ(theme.name(), "Japan_1");
  // ASSERT rather than EXPECT, because the next line dereferences the pointer.
  ASSERT_NE(theme.bgSpritesIndex, nullptr);
  EXPECT_EQ(theme.bgSpritesIndex->Value, "bg_Japan_1");
  ASSERT_EQ(theme.buildingColumns.size(), 2u);
  // Checks the second column, so a loader that gave every column the first one's type would fail.
  EXPECT_EQ(theme.buildingColumns[1].buildingColumnType, game::BuildingColumnType::tile_3_column);
  EXPECT_EQ(levels_test::NameOf(theme.buildingColumns[1].buildingsPrefabs.at(0)),
            "building/Japan/tile_3_column/a");

  ASSERT_EQ(theme.backdrops.size(), 2u);
  const game::BackdropClass& landmark = theme.backdrops[0];
  EXPECT_EQ(landmark.backdropType, game::BackdropType::Landmark);
  EXPECT_EQ(levels_test::NameOf(landmark.bgbuildingsPrefabs.at(0)), "backdrop/Japan/Landmark/a");
  EXPECT_FLOAT_EQ(landmark.bgBuildingDistance, 6.0f);
  EXPECT_FLOAT_EQ(landmark.buildingSpreadDistance, 2.5f);
  EXPECT_FLOAT_EQ(landmark.randomMinHeight, -5.0f);
  EXPECT_FLOAT_EQ(landmark.randomMaxHeight, -4.0f);
  const game::BackdropClass& cloud = theme.backdrops[1];  // numbers left out: the defaults
  // Of the four numbers only the spread distance defaults to 1; the other three default to 0.
  EXPECT_FLOAT_EQ(cloud.bgBuildingDistance, 0.0f);
  EXPECT_FLOAT_EQ(cloud.buildingSpreadDistance, 1.0f);
  EXPECT_FLOAT_EQ(cloud.randomMinHeight, 0.0f);
  EXPECT_FLOAT_EQ(cloud.randomMaxHeight, 0.0f);

  // US has no background_id: the theme still loads, and the null pointer marks that no picture was
  // named.
  EXPECT_EQ(world.collection.countrySOThemes[1].countryThemes.at(0)->bgSpritesIndex, nullptr);
}

TEST_F(ThemeLoaderTest, SecondEntryOfACountryLoadsWithAWarning) {
  json doc = ValidThemes();
  // Only the country is changed. The theme names Japan_1 and US_1 stay different, since a repeated
  // theme name is an error and would stop the load.
  doc["countries"][1]["country"] = "Japan";
  // Has to exist before the load, because the warning is logged during it.
  engine::LogCapture log;
  const protocol::DataLoadResult result = Load(doc.dump());
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0],
            "themes.json: countries[1].country: Japan is already listed at countries[0]; these "
            "themes are never drawn");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, result.warnings[0]));
  // Init comes before the draw. The draw is random, yet the outcome is fixed: only the first Japan
  // entry counts and it holds a single theme, so Japan_1 is the one possible result.
  world.collection.Init();
  EXPECT_EQ(world.collection.GetRandomCountrySOTheme(game::Country::Japan)->name(), "Japan_1");
}

TEST_F(ThemeLoaderTest, BrokenDocumentsAreRefusedWithTheirField) {
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* error;
  };
  // Each case makes one mistake in the valid document and names the full error, including the path
  // with its list positions. Missing, wrongly typed and empty values have separate messages. The
  // repeated theme name sits under another country, so names must be unique across the whole
  // document. The height 1e39 fits the double that JSON numbers are parsed into but not a float,
  // whose largest value is about 3.4e38.
  const Case cases[] = {
      {"no countries", [](json& d) { d.erase("countries"); }, "themes.json: countries: missing"},
      {"countries not a list", [](json& d) { d["countries"] = json::object(); },
       "themes.json: countries: must be a list"},
      {"no country at all", [](json& d) { d["countries"] = json::array(); },
       "themes.json: countries: must list at least one country"},
      {"unknown top key", [](json& d) { d["colour"] = 1; }, "themes.json: unknown key \"colour\""},
      {"entry not an object", [](json& d) { d["countries"][0] = 3; },
       "themes.json: countries[0]: must be a JSON object"},
      {"unknown country", [](json& d) { d["countries"][0]["country"] = "Japn"; },
       "themes.json: countries[0].country: unknown country \"Japn\""},
      {"country as number", [](json& d) { d["countries"][0]["country"] = 1; },
       "themes.json: countries[0].country: must be a text"},
      {"no themes", [](json& d) { d["countries"][0]["themes"] = json::array(); },
       "themes.json: countries[0].themes: must list at least one theme"},
      {"theme without name", [](json& d) { d["countries"][0]["themes"][0].erase("name"); },
       "themes.json: countries[0].themes[0].name: missing"},
      {"theme name twice", [](json& d) { d["countries"][1]["themes"][0]["name"] = "Japan_1"; },
       "themes.json: countries[1].themes[0].name: theme \"Japan_1\" is defined twice"},
      {"empty background id", [](json& d) { d["countries"][0]["themes"][0]["background_id"] = ""; },
       "themes.json: countries[0].themes[0].background_id: must not be empty (leave the key out "
       "to keep the picture)"},
      {"no columns",
       [](json& d) { d["countries"][0]["themes"][0]["building_columns"] = json::array(); },
       "themes.json: countries[0].themes[0].building_columns: must list at least one column"},
      {"unknown width",
       [](json& d) {
         // Damages the second column, so the message must carry the index 1 and not just the first
         // position.
         d["countries"][0]["themes"][0]["building_columns"][1]["type"] = "tile_5_column";
       },
       "themes.json: countries[0].themes[0].building_columns[1].type: unknown building column "
       "type \"tile_5_column\""},
      {"no buildings in a column",
       [](json& d) {
         // json::array() makes an empty list. A default json value would be null and would not
         // test the same rule.
         d["countries"][0]["themes"][0]["building_columns"][0]["buildings"] = json::array();
       },
       "themes.json: countries[0].themes[0].building_columns[0].buildings: must list at least one "
       "template"},
      {"unknown building template",
       [](json& d) {
         // The name lacks both prefixes the fixture's lookup knows, so the lookup returns null for
         // it.
         d["countries"][0]["themes"][0]["building_columns"][0]["buildings"][0] = "tower";
       },
       "themes.json: countries[0].themes[0].building_columns[0].buildings[0]: unknown template "
       "\"tower\""},
      {"template name as number",
       [](json& d) { d["countries"][0]["themes"][0]["building_columns"][0]["buildings"][0] = 7; },
       "themes.json: countries[0].themes[0].building_columns[0].buildings[0]: must be a text"},
      {"unknown backdrop kind",
       [](json& d) { d["countries"][0]["themes"][0]["backdrops"][1]["type"] = "Mountain"; },
       "themes.json: countries[0].themes[0].backdrops[1].type: unknown backdrop type \"Mountain\""},
      {"unknown backdrop template",
       [](json& d) { d["countries"][0]["themes"][0]["backdrops"][0]["bg_buildings"][0] = "x"; },
       "themes.json: countries[0].themes[0].backdrops[0].bg_buildings[0]: unknown template \"x\""},
      {"backdrop without templates",
       [](json& d) { d["countries"][0]["themes"][0]["backdrops"][0].erase("bg_buildings"); },
       "themes.json: countries[0].themes[0].backdrops[0].bg_buildings: missing"},
      {"distance as text",
       [](json& d) {
         // The distance may be left out, but once present it has to be a number; text does not
         // fall back to the default.
         d["countries"][0]["themes"][0]["backdrops"][0]["bg_building_distance"] = "far";
       },
       "themes.json: countries[0].themes[0].backdrops[0].bg_building_distance: must be a number"},
      {"height beyond a float",
       [](json& d) { d["countries"][0]["themes"][0]["backdrops"][0]["random_max_height"] = 1e39; },
       "themes.json: countries[0].themes[0].backdrops[0].random_max_height: number out of range"},
      {"misspelt backdrop key",
       [](json& d) { d["countries"][0]["themes"][0]["backdrops"][0]["spread"] = 1; },
       "themes.json: countries[0].themes[0].backdrops[0]: unknown key \"spread\""},
  };
  for (const Case& c : cases) {
    // Adds the case's label to each failure below, since all cases share the same lines.
    SCOPED_TRACE(c.what);
    json doc = ValidThemes();
    c.breakIt(doc);
    const protocol::DataLoadResult result = Load(doc.dump());
    EXPECT_FALSE(result.ok());
    // Compares complete strings anywhere in the list, so the expected error need not come first.
    EXPECT_NE(std::find(result.errors.begin(), result.errors.end(), c.error), result.errors.end())
        << (result.errors.empty() ? std::string("no error") : result.errors.front());
    // A refused load must leave nothing behind: no theme, no background variable and no country
    // entry. This holds even where the mistake sits late in the document, as with the name
    // repeated under countries[1], after the Japan theme has been read.
    EXPECT_TRUE(world.assets.FindAll<game::CountryThemeSO>().empty());
    EXPECT_TRUE(world.assets.FindAll<game::StringVariable>().empty());
    EXPECT_TRUE(world.collection.countrySOThemes.empty());
  }
}

TEST_F(ThemeLoaderTest, FailedLoadKeepsThePreviousThemes) {
  // Fills the collection first, so that the failing loads below have something they could wrongly
  // clear.
  ASSERT_TRUE(Load(ValidThemes().dump()).ok());
  engine::LogCapture log;
  // The text breaks off inside the list. What follows the "malformed JSON: " prefix is the
  // parser's own wording, so only the prefix is compared.
  const protocol::DataLoadResult result = Load(R"({"countries": [)");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_TRUE(result.errors[0].starts_with("themes.json: malformed JSON: ")) << result.errors[0];
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "themes.json: malformed JSON"));
  // Both countries of the first load are still there.
  EXPECT_EQ(world.collection.countrySOThemes.size(), 2u);

  // The message starts with the bare file name, not with the whole path given here.
  const protocol::DataLoadResult missing = game::ThemeLoader::LoadFile(
      "/nonexistent/themes.json", lookup, world.assets, world.collection);
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_TRUE(missing.errors[0].starts_with("themes.json: cannot read")) << missing.errors[0];
}

}  // namespace
