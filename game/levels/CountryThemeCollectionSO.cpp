/*
 * Indexes the authored theme lists by country and draws random themes from them. Init has to run
 * before the first draw, because the draw consults only the map.
 */
#include "game/levels/CountryThemeCollectionSO.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/levels/CountryThemeSO.h"

namespace game {

void CountryThemeCollectionSO::Init() {
  countryThemeMap.clear();
  for (const CountrySOTheme& entry : countrySOThemes) {
    // try_emplace keeps an existing entry, so a second list for the same country is never drawn,
    // although its themes are still initialised.
    countryThemeMap.try_emplace(entry.country, &entry.countryThemes);
    for (CountryThemeSO* theme : entry.countryThemes) {
      if (theme != nullptr) {
        theme->Init();
      }
    }
  }
}

CountryThemeSO* CountryThemeCollectionSO::GetRandomCountrySOTheme(Country country) const {
  const auto it = countryThemeMap.find(country);
  if (it == countryThemeMap.end() || it->second->empty()) {
    engine::Log::Error("No theme for country: " + std::string(CountryName(country)));
    return nullptr;
  }
  const std::vector<CountryThemeSO*>& themes = *it->second;
  return themes[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(themes.size())))];
}

}  // namespace game
