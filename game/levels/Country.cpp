/*
 * Converts countries to their data-file names and back, using one name table for both directions.
 */
#include "game/levels/Country.h"

namespace game {
namespace {

// Has to stay in the order of the enumerators' values, which index it: Japan = 1 reads NAMES[1].
constexpr std::array<std::string_view, ALL_COUNTRIES.size()> NAMES = {"Singapore", "Japan", "China",
                                                                      "US", "Eskimo_Ice"};

}  // namespace

std::string_view CountryName(Country country) {
  const auto index = static_cast<std::size_t>(country);
  return index < NAMES.size() ? NAMES[index] : std::string_view{};
}

std::optional<Country> ParseCountry(std::string_view name) {
  for (Country country : ALL_COUNTRIES) {
    if (CountryName(country) == name) {
      return country;
    }
  }
  return std::nullopt;
}

}  // namespace game
