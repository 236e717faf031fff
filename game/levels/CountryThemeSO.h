#pragma once

#include <map>
#include <vector>

#include "engine/core/DataAsset.h"
#include "game/core/StringVariable.h"
#include "game/levels/BackdropClass.h"
#include "game/levels/BuildingColumnClass.h"

namespace game {

// One complete look for a stage: the jump-building templates by width, the backdrop templates
// by kind and the background picture's id. Init builds the lookup maps from the authored lists;
// the maps point into those lists, which therefore never change after Init.
class CountryThemeSO : public engine::DataAsset {
 public:
  // The id of the background picture; null when the theme leaves the picture as it is.
  StringVariable* bgSpritesIndex = nullptr;
  std::vector<BuildingColumnClass> buildingColumns;
  // Built by Init: the first column of each width.
  std::map<BuildingColumnType, const BuildingColumnClass*> buildingColumnMap;
  std::vector<BackdropClass> backdrops;
  // Built by Init: the first backdrop of each kind that has templates. A kind whose template
  // list is empty counts as missing, so nothing ever draws from an empty list.
  std::map<BackdropType, const BackdropClass*> backdropMap;

  void Init();

  // The backdrop of that kind, or null when the theme has none.
  const BackdropClass* FindBackdrop(BackdropType type) const;
  // The building column of that width, or null when the theme has none.
  const BuildingColumnClass* FindBuildingColumn(BuildingColumnType type) const;
};

}  // namespace game
