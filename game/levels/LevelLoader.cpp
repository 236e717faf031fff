/*
 * Turns a level document into LevelSO definitions and the ordered links that say how many stages
 * use them. LevelParser fills drafts of its own while it reads and checks, and writes mistakes
 * into the shared result. The reader made by ReadLevels touches the registry and the collection
 * after that result has proved free of errors. Levels are parsed before links because a link
 * refers to a level by the name recorded in levelIndex. The themes must be loaded beforehand,
 * since a level's countries and building widths are checked against them.
 */
#include "game/levels/LevelLoader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"
#include "protocol/JsonReader.h"

namespace game {
namespace {

// A link as read. It keeps the level's name and not a pointer, because the LevelSO it will point
// to is created after the whole document has passed.
struct ParsedLink {
  std::string level;
  int count = LevelSOLink::MIN_LEVELS_LINKED;
};

// The themes that are drawn for a country: those of its first entry.
const std::vector<CountryThemeSO*>* DrawnThemes(const CountryThemeCollectionSO& themes,
                                                Country country) {
  for (const CountrySOTheme& entry : themes.countrySOThemes) {
    if (entry.country == country) {
      // Points into the collection's entry instead of copying it, so the result holds while
      // countrySOThemes is left unchanged.
      return &entry.countryThemes;
    }
  }
  // Null means the country has no entry, while an entry without themes gives a pointer to an empty
  // list. CheckThemes reports both as a missing theme.
  return nullptr;
}

// Searches the authored list and not buildingColumnMap, which is empty until the theme's Init has
// run. The first column of the width decides, as it does for that map: if it has no prefabs the
// answer is false, even when a later column of the same width has some.
bool HasColumn(const CountryThemeSO& theme, BuildingColumnType type) {
  for (const BuildingColumnClass& column : theme.buildingColumns) {
    if (column.buildingColumnType == type) {
      return !column.buildingsPrefabs.empty();
    }
  }
  return false;
}

// Copies the authored values and leaves out the drawn state (current theme, prefabs, landmark
// order, country), which LevelSO fills itself. A new authored field must be added here as well as
// in ParseLevel, or the created level silently keeps its default. The name is not copied because
// it is given to the registry on creation.
void CopyAuthored(const LevelSO& from, LevelSO& to) {
  to.countryCollectionSO = from.countryCollectionSO;
  to.Countries = from.Countries;
  to.buildingColumnTypes = from.buildingColumnTypes;
  to.numberOfBuildings = from.numberOfBuildings;
  to.firstBuildingSpawnHeight = from.firstBuildingSpawnHeight;
  to.buildingDistance = from.buildingDistance;
  to.randomMaxDistance = from.randomMaxDistance;
  to.lowestBuildingHeight = from.lowestBuildingHeight;
  to.highestBuildingHeight = from.highestBuildingHeight;
  to.buildingMaxDifference = from.buildingMaxDifference;
  to.buildingMinDifference = from.buildingMinDifference;
  to.leftRightMovingBuildings = from.leftRightMovingBuildings;
  to.upDownMovingBuildings = from.upDownMovingBuildings;
  to.maxMovementDistance = from.maxMovementDistance;
  to.distanceMovedPerSec = from.distanceMovedPerSec;
}

// Parsing goes on after a mistake so that one load can report several. The collected levels and
// links may therefore hold invalid values and are fit for use once the result shows no errors.
// Themes and result are held by reference and must outlive the parser.
class LevelParser {
 public:
  LevelParser(std::string file, CountryThemeCollectionSO& themes, protocol::DataLoadResult& result)
      : file_(std::move(file)), themes_(themes), result_(result) {}

  void ParseDocument(const nlohmann::json& document) {
    protocol::JsonReader root(document, {}, file_, result_);
    if (!root.isObject()) {
      return;
    }
    if (const nlohmann::json* levels = root.Array("levels", true)) {
      for (std::size_t i = 0; i < levels->size(); ++i) {
        ParseLevel((*levels)[i], root.PathOf("levels", i));
      }
    }
    if (const nlohmann::json* links = root.Array("links", true)) {
      // An empty levels array needs no check of its own: at least one link is required, and it
      // would then fail as naming an unknown level.
      if (links->empty()) {
        root.Error(root.PathOf("links"), "must list at least one link");
      }
      for (std::size_t i = 0; i < links->size(); ++i) {
        ParseLink((*links)[i], root.PathOf("links", i));
      }
    }
    // Comes last because it reports the keys that no read has asked for. A new top-level key has
    // to be read above this line.
    root.RejectUnknownKeys();
  }

  std::vector<std::unique_ptr<LevelSO>> levels;
  // Maps a level's name to its position in levels, which is also its position in the list
  // ReadLevels creates.
  std::map<std::string, std::size_t, std::less<>> levelIndex;
  std::vector<ParsedLink> links;

 private:
  void ParseLevel(const nlohmann::json& value, std::string path) {
    protocol::JsonReader reader(value, std::move(path), file_, result_);
    if (!reader.isObject()) {
      return;
    }
    auto level = std::make_unique<LevelSO>();
    level->countryCollectionSO = &themes_;
    std::string name;
    // The index records levels.size(), the position this level takes at the push_back below, so
    // nothing may be added to levels in between. For a repeated name try_emplace fails and keeps
    // the first position, and the second definition is reported.
    if (reader.Read("name", name, true)) {
      if (name.empty()) {
        reader.Error(reader.PathOf("name"), "must not be empty");
      } else if (!levelIndex.try_emplace(name, levels.size()).second) {
        reader.Error(reader.PathOf("name"),
                     "level " + protocol::JsonReader::Quote(name) + " is defined twice");
      }
      level->SetName(name);
    }
    if (reader.EnumList("countries", level->Countries, ParseCountry, "country", true)) {
      if (level->Countries.empty()) {
        reader.Error(reader.PathOf("countries"), "must list at least one country");
      }
    }
    if (reader.EnumList("building_column_types", level->buildingColumnTypes,
                        ParseBuildingColumnType, "building column type", true)) {
      if (level->buildingColumnTypes.empty()) {
        reader.Error(reader.PathOf("building_column_types"), "must list at least one type");
      }
    }
    // Follows the two list reads because it pairs the countries found with the widths found.
    CheckThemes(reader, *level);

    // Must be read before CheckMovers, which compares the movers with it. When the key is absent,
    // the default of 10 stays and counts there.
    if (reader.Read("number_of_buildings", level->numberOfBuildings)) {
      if (level->numberOfBuildings < 1) {
        reader.Error(reader.PathOf("number_of_buildings"), "must be at least 1");
      } else if (level->numberOfBuildings > LevelCollectionSO::MAX_BUILDINGS) {
        reader.Error(reader.PathOf("number_of_buildings"),
                     "must be at most " + std::to_string(LevelCollectionSO::MAX_BUILDINGS));
      }
    }
    // Takes either sign, as heights may lie below zero: the default is -9.
    reader.Read("first_building_spawn_height", level->firstBuildingSpawnHeight);
    NonNegative(reader, "building_distance", level->buildingDistance);
    NonNegative(reader, "random_max_distance", level->randomMaxDistance);
    const bool lowRead = reader.Read("lowest_building_height", level->lowestBuildingHeight);
    const bool highRead = reader.Read("highest_building_height", level->highestBuildingHeight);
    // A bound that is left out takes part with its default. Giving only a lowest height of 3
    // fails, because the default highest is 2. Equal bounds pass.
    if ((lowRead || highRead) && level->lowestBuildingHeight > level->highestBuildingHeight) {
      reader.Error(reader.PathOf("lowest_building_height"),
                   "must not be above highest_building_height");
    }
    reader.Read("building_max_difference", level->buildingMaxDifference);
    reader.Read("building_min_difference", level->buildingMinDifference);
    CheckMovers(reader, *level);
    NonNegative(reader, "max_movement_distance", level->maxMovementDistance);
    reader.Read("distance_moved_per_sec", level->distanceMovedPerSec);
    reader.RejectUnknownKeys();
    // Added even when errors were found, so that the positions in levels keep matching levelIndex.
    levels.push_back(std::move(level));
  }

  // Checks the combinations a draw could meet: a level may wear any of its countries, a country
  // any of its themes, and a building any listed width. One gap in one theme is thus an error,
  // even if the country's other themes have that width.
  void CheckThemes(protocol::JsonReader& reader, const LevelSO& level) {
    for (std::size_t i = 0; i < level.Countries.size(); ++i) {
      const Country country = level.Countries[i];
      const std::vector<CountryThemeSO*>* themes = DrawnThemes(themes_, country);
      if (themes == nullptr || themes->empty()) {
        reader.Error(reader.PathOf("countries", i),
                     "no theme for " + std::string(CountryName(country)));
        continue;
      }
      for (std::size_t t = 0; t < level.buildingColumnTypes.size(); ++t) {
        const BuildingColumnType type = level.buildingColumnTypes[t];
        for (const CountryThemeSO* theme : *themes) {
          // Null theme pointers are passed over here; a list holding nothing else still counts as
          // having themes.
          if (theme != nullptr && !HasColumn(*theme, type)) {
            reader.Error(reader.PathOf("building_column_types", t),
                         "theme " + protocol::JsonReader::Quote(theme->name()) + " of " +
                             std::string(CountryName(country)) + " has no " +
                             std::string(BuildingColumnTypeName(type)) + " buildings");
          }
        }
      }
    }
  }

  void CheckMovers(protocol::JsonReader& reader, LevelSO& level) {
    bool valid = true;
    // The pairs hold pointers into level, so the reads store straight into its fields although the
    // loop variable is a copy.
    for (auto [key, out] :
         {std::pair{"left_right_moving_buildings", &level.leftRightMovingBuildings},
          std::pair{"up_down_moving_buildings", &level.upDownMovingBuildings}}) {
      if (reader.Read(key, *out) && *out < 0) {
        reader.Error(reader.PathOf(key), "must not be negative");
        valid = false;
      }
    }
    // Summed in 64 bits, because two counts near the int limit would overflow an int before the
    // comparison.
    const std::int64_t movers =
        std::int64_t{level.leftRightMovingBuildings} + level.upDownMovingBuildings;
    // With 6 buildings, 3 + 2 movers pass and 3 + 3 fail, since 6 is more than 5. The check is
    // skipped when a count was already reported as negative or the building count is below 1,
    // which avoids a second, misleading error.
    if (valid && level.numberOfBuildings >= 1 && movers > level.numberOfBuildings - 1) {
      reader.Error(reader.path(), "left_right_moving_buildings + up_down_moving_buildings (" +
                                      std::to_string(movers) +
                                      ") must be at most number_of_buildings - 1 (" +
                                      std::to_string(level.numberOfBuildings - 1) +
                                      "): the first building never moves");
    }
  }

  // The value is stored before it is tested, so a negative one stays in the draft; the recorded
  // error keeps that draft from being used. Zero passes, and an absent key keeps the field's
  // default.
  static void NonNegative(protocol::JsonReader& reader, std::string_view key, float& out) {
    if (reader.Read(key, out) && out < 0.0f) {
      reader.Error(reader.PathOf(key), "must not be negative");
    }
  }

  void ParseLink(const nlohmann::json& value, std::string path) {
    protocol::JsonReader reader(value, std::move(path), file_, result_);
    if (!reader.isObject()) {
      return;
    }
    ParsedLink link;
    // Needs levelIndex complete, which is why the levels are parsed first whatever the key order
    // in the file.
    if (reader.Read("level", link.level, true) && !levelIndex.contains(link.level)) {
      reader.Error(reader.PathOf("level"),
                   "unknown level " + protocol::JsonReader::Quote(link.level));
    }
    if (reader.Read("number_of_levels_linked", link.count, true) &&
        (link.count < LevelSOLink::MIN_LEVELS_LINKED ||
         link.count > LevelSOLink::MAX_LEVELS_LINKED)) {
      reader.Error(reader.PathOf("number_of_levels_linked"),
                   "must be between " + std::to_string(LevelSOLink::MIN_LEVELS_LINKED) + " and " +
                       std::to_string(LevelSOLink::MAX_LEVELS_LINKED));
    }
    reader.RejectUnknownKeys();
    links.push_back(std::move(link));
  }

  std::string file_;
  CountryThemeCollectionSO& themes_;
  protocol::DataLoadResult& result_;
};

// Parses the levels, then creates them and replaces the collection's links when nothing is wrong.
protocol::JsonReader::DocumentReader ReadLevels(CountryThemeCollectionSO& themes,
                                                engine::AssetRegistry& assets,
                                                LevelCollectionSO& collection) {
  // The three captures are references, so the returned reader must not outlive the themes, the
  // registry or the collection.
  return [&themes, &assets, &collection](const nlohmann::json& document, const std::string& file,
                                         protocol::DataLoadResult& result) {
    LevelParser parser(file, themes, result);
    parser.ParseDocument(document);
    // The gate that makes a load all or nothing: above it only the parser's drafts have changed.
    // It also guarantees that the name lookups below succeed.
    if (!result.ok()) {
      return;
    }
    std::vector<LevelSO*> created;
    // Created in the order of parser.levels, so a position from levelIndex is valid in created
    // too.
    for (const std::unique_ptr<LevelSO>& parsed : parser.levels) {
      auto& level = assets.Create<LevelSO>(parsed->name());
      CopyAuthored(*parsed, level);
      created.push_back(&level);
    }
    // Replaces the links and leaves levelSOs as it was, so the collection's Init has to run before
    // stages follow the new links.
    collection.levelSOLinks.clear();
    for (const ParsedLink& parsed : parser.links) {
      collection.levelSOLinks.push_back(
          LevelSOLink{parsed.count, created[parser.levelIndex.find(parsed.level)->second]});
    }
  };
}

}  // namespace

protocol::DataLoadResult LevelLoader::Load(std::string_view text, std::string_view file,
                                           CountryThemeCollectionSO& themes,
                                           engine::AssetRegistry& assets,
                                           LevelCollectionSO& collection) {
  return protocol::JsonReader::Load(text, file, ReadLevels(themes, assets, collection));
}

protocol::DataLoadResult LevelLoader::LoadFile(const std::filesystem::path& path,
                                               CountryThemeCollectionSO& themes,
                                               engine::AssetRegistry& assets,
                                               LevelCollectionSO& collection) {
  return protocol::JsonReader::LoadFile(path, ReadLevels(themes, assets, collection));
}

}  // namespace game
