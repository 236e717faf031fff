#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/AssetRegistry.h"
#include "protocol/DataLoadResult.h"

namespace game {

class CountryThemeCollectionSO;
class LevelCollectionSO;

// Loads the level definitions and their order (assets/data/levels.json):
//   { "levels": [ { "name": "Level_01", "countries": ["Singapore"],
//                   "building_column_types": ["tile_4_column"], "number_of_buildings": 6,
//                   ...every other editor value, each defaulting when left out... } ],
//     "links": [ { "level": "Level_01", "number_of_levels_linked": 3 } ] }
// The levels are checked against the authored entries of the theme collection (load the themes
// first): every country must have a theme, and every theme of those countries every listed
// building width. A valid document becomes one LevelSO per level in the registry (drawing from
// themes) and replaces the collection's levelSOLinks; a document with any error changes
// nothing. Errors and warnings are also logged. Init is left to the start-up.
class LevelLoader {
 public:
  static protocol::DataLoadResult Load(std::string_view text, std::string_view file,
                                       CountryThemeCollectionSO& themes,
                                       engine::AssetRegistry& assets,
                                       LevelCollectionSO& collection);
  // Reads the file, naming errors after its file name.
  static protocol::DataLoadResult LoadFile(const std::filesystem::path& path,
                                           CountryThemeCollectionSO& themes,
                                           engine::AssetRegistry& assets,
                                           LevelCollectionSO& collection);
};

}  // namespace game
