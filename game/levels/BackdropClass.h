#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "game/levels/BackdropType.h"

namespace game {

class BgBuilding;

// The backdrop templates of one kind in a country theme, with the rules the background spawner
// places them by: each piece follows the previous one after its width, plus bgBuildingDistance,
// shifted by up to buildingSpreadDistance either way; its y is drawn in
// [randomMinHeight, randomMaxHeight].
struct BackdropClass {
  std::vector<engine::TemplateOf<BgBuilding>> bgbuildingsPrefabs;
  BackdropType backdropType = BackdropType::Landmark;
  float bgBuildingDistance = 0.0f;
  float buildingSpreadDistance = 1.0f;
  float randomMinHeight = 0.0f;
  float randomMaxHeight = 0.0f;
};

}  // namespace game
