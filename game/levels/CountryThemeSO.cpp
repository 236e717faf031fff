/*
 * Indexes a theme's authored columns and backdrops so that they can be found by width or kind.
 */
#include "game/levels/CountryThemeSO.h"

namespace game {

void CountryThemeSO::Init() {
  buildingColumnMap.clear();
  for (const BuildingColumnClass& column : buildingColumns) {
    buildingColumnMap.try_emplace(column.buildingColumnType, &column);
  }
  backdropMap.clear();
  for (const BackdropClass& backdrop : backdrops) {
    // Filtering before the insert lets a later entry of the same kind that does have templates
    // take the place. Columns have no such filter.
    if (!backdrop.bgbuildingsPrefabs.empty()) {
      backdropMap.try_emplace(backdrop.backdropType, &backdrop);
    }
  }
}

const BackdropClass* CountryThemeSO::FindBackdrop(BackdropType type) const {
  const auto it = backdropMap.find(type);
  return it != backdropMap.end() ? it->second : nullptr;
}

const BuildingColumnClass* CountryThemeSO::FindBuildingColumn(BuildingColumnType type) const {
  const auto it = buildingColumnMap.find(type);
  return it != buildingColumnMap.end() ? it->second : nullptr;
}

}  // namespace game
