#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The kinds of scenery behind the play field. Landmarks come in a shuffled cycle, every other
// kind is drawn at random.
enum class BackdropType : std::int32_t {
  Landmark = 0,
  Building = 1,
  BackBuilding = 2,
  Cloud = 3,
  Tree = 4,
};

inline constexpr std::array<BackdropType, 5> ALL_BACKDROP_TYPES = {
    BackdropType::Landmark, BackdropType::Building, BackdropType::BackBuilding, BackdropType::Cloud,
    BackdropType::Tree};

// The member's name as the data files spell it ("BackBuilding"); empty for a value outside the
// enumeration.
std::string_view BackdropTypeName(BackdropType type);
// The member with exactly that name, if any.
std::optional<BackdropType> ParseBackdropType(std::string_view name);

}  // namespace game
