/*
 * Converts between building widths and their data-file names, using one name table for both
 * directions.
 */
#include "game/levels/BuildingColumnType.h"

namespace game {
namespace {

constexpr std::array<std::string_view, ALL_BUILDING_COLUMN_TYPES.size()> NAMES = {
    "tile_1_column", "tile_2_column", "tile_3_column", "tile_4_column"};

}  // namespace

std::string_view BuildingColumnTypeName(BuildingColumnType type) {
  // A negative value becomes a huge unsigned index, so the single comparison below rejects values
  // beyond either end.
  const auto index = static_cast<std::size_t>(type);
  return index < NAMES.size() ? NAMES[index] : std::string_view{};
}

std::optional<BuildingColumnType> ParseBuildingColumnType(std::string_view name) {
  for (BuildingColumnType type : ALL_BUILDING_COLUMN_TYPES) {
    if (BuildingColumnTypeName(type) == name) {
      return type;
    }
  }
  return std::nullopt;
}

}  // namespace game
