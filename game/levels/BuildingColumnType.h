#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The width of a jump building, in tile columns.
enum class BuildingColumnType : std::int32_t {
  tile_1_column = 0,
  tile_2_column = 1,
  tile_3_column = 2,
  tile_4_column = 3,
};

inline constexpr std::array<BuildingColumnType, 4> ALL_BUILDING_COLUMN_TYPES = {
    BuildingColumnType::tile_1_column, BuildingColumnType::tile_2_column,
    BuildingColumnType::tile_3_column, BuildingColumnType::tile_4_column};

// The member's name as the data files spell it ("tile_2_column"); empty for a value outside the
// enumeration.
std::string_view BuildingColumnTypeName(BuildingColumnType type);
// The member with exactly that name, if any.
std::optional<BuildingColumnType> ParseBuildingColumnType(std::string_view name);

}  // namespace game
