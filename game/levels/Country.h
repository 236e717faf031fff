#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The country a stage wears; it picks the themes the stage's look is drawn from.
enum class Country : std::int32_t {
  Singapore = 0,
  Japan = 1,
  China = 2,
  US = 3,
  Eskimo_Ice = 4,
};

inline constexpr std::array<Country, 5> ALL_COUNTRIES = {
    Country::Singapore, Country::Japan, Country::China, Country::US, Country::Eskimo_Ice};

// The member's name as the data files spell it ("Eskimo_Ice"); empty for a value outside the
// enumeration.
std::string_view CountryName(Country country);
// The member with exactly that name, if any.
std::optional<Country> ParseCountry(std::string_view name);

}  // namespace game
