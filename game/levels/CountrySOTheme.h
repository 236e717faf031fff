#pragma once

#include <vector>

#include "game/levels/Country.h"

namespace game {

class CountryThemeSO;

// One authored entry of the theme collection: a country and its themes.
struct CountrySOTheme {
  Country country = Country::Singapore;
  std::vector<CountryThemeSO*> countryThemes;
};

}  // namespace game
