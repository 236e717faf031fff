/*
 * Builds the assets that level and theme tests run on, with the registry as their owner. Column
 * and Backdrop make plain values, Theme stores them in a theme, and AddEntry puts themes under a
 * country in the collection. The helpers do not call Init on the collection or on levels, so a
 * test does that once its data is complete.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/AssetRegistry.h"
#include "engine/scene/Template.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/LevelSO.h"

namespace levels_test {

// Builds themes, levels and named templates for the level tests. Templates have no recipe: the
// tests only look at which template was handed out, by its name.
class LevelTestWorld {
 public:
  // Must stay declared before the collection, whose initialiser creates it in this registry;
  // members are initialised in declaration order.
  engine::AssetRegistry assets;
  game::CountryThemeCollectionSO& collection =
      assets.Create<game::CountryThemeCollectionSO>("themes");

  // Reuses a template that already has this name, so two lists naming it hold the same object.
  const engine::Template* Tpl(const std::string& name) {
    if (auto* found = assets.Find<engine::Template>(name)) {
      return found;
    }
    return &assets.Create<engine::Template>(name);
  }

  // An empty name list is allowed and gives a column that matches its type but offers nothing to
  // draw.
  game::BuildingColumnClass Column(game::BuildingColumnType type,
                                   std::initializer_list<std::string> names) {
    game::BuildingColumnClass column;
    column.buildingColumnType = type;
    for (const std::string& name : names) {
      column.buildingsPrefabs.emplace_back(Tpl(name));
    }
    return column;
  }

  game::BackdropClass Backdrop(game::BackdropType type, std::initializer_list<std::string> names) {
    game::BackdropClass backdrop;
    backdrop.backdropType = type;
    for (const std::string& name : names) {
      backdrop.bgbuildingsPrefabs.emplace_back(Tpl(name));
    }
    return backdrop;
  }

  // The new theme is not yet in the collection; the caller adds it to an entry.
  game::CountryThemeSO& Theme(const std::string& name,
                              std::vector<game::BuildingColumnClass> columns,
                              std::vector<game::BackdropClass> backdrops = {}) {
    auto& theme = assets.Create<game::CountryThemeSO>(name);
    theme.buildingColumns = std::move(columns);
    theme.backdrops = std::move(backdrops);
    return theme;
  }

  void AddEntry(game::Country country, std::vector<game::CountryThemeSO*> themes) {
    collection.countrySOThemes.push_back(game::CountrySOTheme{country, std::move(themes)});
  }

  // A theme per country with one tile_2_column building "b/<Country>" and three landmarks
  // "l/<Country>/0..2".
  void AddPlainThemes() {
    // Entries follow the order of ALL_COUNTRIES, and some tests reach them by position.
    for (game::Country country : game::ALL_COUNTRIES) {
      const std::string name(game::CountryName(country));
      AddEntry(
          country,
          {&Theme(name + "_1", {Column(game::BuildingColumnType::tile_2_column, {"b/" + name})},
                  {Backdrop(game::BackdropType::Landmark,
                            {"l/" + name + "/0", "l/" + name + "/1", "l/" + name + "/2"})})});
    }
  }

  // The default column type is the one the plain themes provide. Init is left to the caller, who
  // may first change fields.
  game::LevelSO& Level(const std::string& name, std::vector<game::Country> countries,
                       std::vector<game::BuildingColumnType> types = {
                           game::BuildingColumnType::tile_2_column}) {
    auto& level = assets.Create<game::LevelSO>(name);
    level.countryCollectionSO = &collection;
    level.Countries = std::move(countries);
    level.buildingColumnTypes = std::move(types);
    return level;
  }
};

// Gives an empty template a readable name, so a failed draw shows up as a mismatch and not as a
// null dereference.
template <class T>
std::string NameOf(const engine::TemplateOf<T>& tpl) {
  return tpl ? tpl.get()->name() : std::string("<empty>");
}

}  // namespace levels_test
