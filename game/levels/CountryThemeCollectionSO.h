#pragma once

#include <map>
#include <vector>

#include "engine/core/DataAsset.h"
#include "game/levels/CountrySOTheme.h"

namespace game {

class CountryThemeSO;

// Maps each country to its themes and draws one when a stage is prepared. Init builds the map
// (the first entry of a country wins) and initialises every listed theme; the map points at the
// entries' own lists, which therefore never change after Init.
class CountryThemeCollectionSO : public engine::DataAsset {
 public:
  std::vector<CountrySOTheme> countrySOThemes;
  // Built by Init.
  std::map<Country, const std::vector<CountryThemeSO*>*> countryThemeMap;

  void Init();

  // One of the country's themes, drawn uniformly with the shared generator. Null, with an error
  // line, when the country has no theme.
  CountryThemeSO* GetRandomCountrySOTheme(Country country) const;
};

}  // namespace game
