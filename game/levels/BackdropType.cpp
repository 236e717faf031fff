/*
 * Converts backdrop types to names and back through one table.
 */
#include "game/levels/BackdropType.h"

namespace game {
namespace {

// Indexed by the enum's numeric value, so the order here must follow it.
constexpr std::array<std::string_view, ALL_BACKDROP_TYPES.size()> NAMES = {
    "Landmark", "Building", "BackBuilding", "Cloud", "Tree"};

}  // namespace

std::string_view BackdropTypeName(BackdropType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < NAMES.size() ? NAMES[index] : std::string_view{};
}

// Matches exactly, including case, and gives none for an unknown name.
std::optional<BackdropType> ParseBackdropType(std::string_view name) {
  for (BackdropType type : ALL_BACKDROP_TYPES) {
    if (BackdropTypeName(type) == name) {
      return type;
    }
  }
  return std::nullopt;
}

}  // namespace game
