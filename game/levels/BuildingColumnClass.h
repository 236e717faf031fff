#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "game/levels/BuildingColumnType.h"

namespace game {

class Building;

// The jump-building templates of one width in a country theme.
struct BuildingColumnClass {
  BuildingColumnType buildingColumnType = BuildingColumnType::tile_1_column;
  std::vector<engine::TemplateOf<Building>> buildingsPrefabs;
};

}  // namespace game
