/*
 * Checks which duplicate a country theme or the theme collection keeps, how themes are drawn at
 * random, and that enum names survive the trip to text and back. The theme tests build their
 * assets in a LevelTestWorld of their own, run Init, and then read the lookup maps or draw themes.
 * Init comes before the assertions because they test the maps as it leaves them. Tests that count
 * draws seed the engine generator first, so that their tallies repeat from run to run.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "tests/game/levels/LevelTestWorld.h"

namespace {

using game::BackdropType;
using game::BuildingColumnType;
using game::Country;
using levels_test::LevelTestWorld;
using levels_test::NameOf;

TEST(CountryThemeSO, MapsKeepTheFirstOfEachKind) {
  LevelTestWorld world;
  auto& theme = world.Theme("theme",
                            {world.Column(BuildingColumnType::tile_2_column, {"two/first"}),
                             world.Column(BuildingColumnType::tile_3_column, {"three"}),
                             world.Column(BuildingColumnType::tile_2_column, {"two/second"})},
                            {world.Backdrop(BackdropType::Cloud, {}),  // empty: counts as missing
                             world.Backdrop(BackdropType::Cloud, {"cloud/second"}),
                             world.Backdrop(BackdropType::Tree, {"tree/first"}),
                             world.Backdrop(BackdropType::Tree, {"tree/second"})});
  theme.Init();
  theme.Init();  // a theme listed twice is initialised twice, to the same maps

  // Three columns of two types leave two map entries: the second tile_2_column is ignored, not
  // merged.
  EXPECT_EQ(theme.buildingColumnMap.size(), 2u);
  // Comparing addresses shows that the lookup returns the theme's own entry and tells which of the
  // two tile_2_column entries was kept.
  EXPECT_EQ(theme.FindBuildingColumn(BuildingColumnType::tile_2_column), &theme.buildingColumns[0]);
  EXPECT_EQ(theme.FindBuildingColumn(BuildingColumnType::tile_1_column), nullptr);
  EXPECT_EQ(theme.backdropMap.size(), 2u);
  // Index 1 is expected because the Cloud at index 0 has no templates and is passed over, while
  // Tree has a usable first entry at index 2.
  EXPECT_EQ(theme.FindBackdrop(BackdropType::Cloud), &theme.backdrops[1]);
  EXPECT_EQ(theme.FindBackdrop(BackdropType::Tree), &theme.backdrops[2]);
  EXPECT_EQ(theme.FindBackdrop(BackdropType::Landmark), nullptr);
}

TEST(CountryThemeCollectionSO, FirstEntryOfACountryWins) {
  engine::Random::Seed(99);
  LevelTestWorld world;
  auto column = [&](const std::string& name) {
    return std::vector{world.Column(BuildingColumnType::tile_2_column, {name})};
  };
  auto& first = world.Theme("first", column("first"));
  auto& second = world.Theme("second", column("second"));
  auto& later = world.Theme("later", column("later"));
  world.AddEntry(Country::Japan, {&first, &second});
  world.AddEntry(Country::Japan, {&later});
  world.collection.Init();

  // The map points at the list inside the first Japan entry, so the second entry neither replaces
  // nor extends it.
  EXPECT_EQ(world.collection.countryThemeMap.at(Country::Japan),
            &world.collection.countrySOThemes[0].countryThemes);
  EXPECT_EQ(later.buildingColumnMap.size(), 1u);  // initialised all the same
  std::map<const game::CountryThemeSO*, int> draws;
  for (int i = 0; i < 400; ++i) {
    ++draws[world.collection.GetRandomCountrySOTheme(Country::Japan)];
  }
  // The size is read before operator[] is used below, since that would insert a zero count for a
  // theme never drawn.
  EXPECT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws.count(&later), 0u);
  // An even split of 400 draws gives 200 each with a standard deviation of 10, so 150 leaves a
  // margin of five deviations.
  EXPECT_GT(draws[&first], 150);
  EXPECT_GT(draws[&second], 150);
}

TEST(CountryThemeCollectionSO, ThreeThemesAreDrawnEquallyOften) {
  engine::Random::Seed(5);
  LevelTestWorld world;
  std::vector<game::CountryThemeSO*> themes;
  for (const char* name : {"a", "b", "c"}) {
    themes.push_back(&world.Theme(name, {}));
  }
  world.AddEntry(Country::China, themes);
  world.collection.Init();
  std::map<std::string, int> draws;
  for (int i = 0; i < 30000; ++i) {
    ++draws[world.collection.GetRandomCountrySOTheme(Country::China)->name()];
  }
  ASSERT_EQ(draws.size(), 3u);
  for (const auto& [name, count] : draws) {
    // The expected share is 30000 / 3 = 10000 with a standard deviation of about 82, so 400 allows
    // nearly five deviations.
    EXPECT_NEAR(count, 10000, 400) << name;
  }
}

TEST(CountryThemeCollectionSO, CountryWithoutThemesDrawsNone) {
  LevelTestWorld world;
  world.AddEntry(Country::US, {});
  world.collection.Init();
  // US has an entry with an empty list and Singapore has no entry at all; both must give null and
  // log the error.
  for (Country country : {Country::US, Country::Singapore}) {
    engine::LogCapture log;
    EXPECT_EQ(world.collection.GetRandomCountrySOTheme(country), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "No theme for country: " + std::string(game::CountryName(country))));
  }
}

TEST(LevelEnums, NamesRoundTrip) {
  for (Country country : game::ALL_COUNTRIES) {
    EXPECT_EQ(game::ParseCountry(game::CountryName(country)), country);
  }
  for (BuildingColumnType type : game::ALL_BUILDING_COLUMN_TYPES) {
    EXPECT_EQ(game::ParseBuildingColumnType(game::BuildingColumnTypeName(type)), type);
  }
  for (BackdropType type : game::ALL_BACKDROP_TYPES) {
    EXPECT_EQ(game::ParseBackdropType(game::BackdropTypeName(type)), type);
  }
  EXPECT_EQ(game::CountryName(Country::Eskimo_Ice), "Eskimo_Ice");
  // Pinning the numbers makes a reordered enum fail here, which the round trip above would not
  // notice.
  EXPECT_EQ(static_cast<int>(Country::Eskimo_Ice), 4);
  EXPECT_EQ(static_cast<int>(BuildingColumnType::tile_4_column), 3);
  EXPECT_EQ(static_cast<int>(BackdropType::Tree), 4);
  // Eskimo_Ice is 4, so 5 is one past the last country; values outside an enum get an empty name.
  EXPECT_EQ(game::CountryName(static_cast<Country>(5)), "");
  EXPECT_EQ(game::BackdropTypeName(static_cast<BackdropType>(-1)), "");
  // Parsing is case-sensitive: only the exact spelling of a name is accepted.
  EXPECT_EQ(game::ParseCountry("japan"), std::nullopt);
  EXPECT_EQ(game::ParseBackdropType(""), std::nullopt);
}

}  // namespace
