#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/AssetRegistry.h"
#include "game/levels/TemplateLookup.h"
#include "protocol/DataLoadResult.h"

namespace game {

class CountryThemeCollectionSO;

// Loads the country themes (assets/data/themes.json):
//   { "countries": [ { "country": "Japan", "themes": [ {
//       "name": "Japan_1", "background_id": "bg_Japan_1",
//       "building_columns": [ { "type": "tile_2_column",
//                               "buildings": ["building/Japan/tile_2_column/a"] } ],
//       "backdrops": [ { "type": "Landmark", "bg_buildings": ["backdrop/Japan/Landmark/a"],
//                        "bg_building_distance": 6, "building_spread_distance": 2,
//                        "random_min_height": -5, "random_max_height": -4 } ] } ] } ] }
// Template names resolve through the lookup. A valid document becomes one CountryThemeSO per
// theme (with a StringVariable for its background id) in the registry and replaces the
// collection's countrySOThemes; a document with any error changes nothing. Errors and warnings
// are also logged. Init is left to the start-up.
class ThemeLoader {
 public:
  static protocol::DataLoadResult Load(std::string_view text, std::string_view file,
                                       const TemplateLookup& lookup, engine::AssetRegistry& assets,
                                       CountryThemeCollectionSO& collection);
  // Reads the file, naming errors after its file name.
  static protocol::DataLoadResult LoadFile(const std::filesystem::path& path,
                                           const TemplateLookup& lookup,
                                           engine::AssetRegistry& assets,
                                           CountryThemeCollectionSO& collection);
};

}  // namespace game
