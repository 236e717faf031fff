#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/levels/LevelCollectionSO.h"

namespace engine {
class GameObject;
}

namespace game {

class Building;
class DynamicPoolSO;
class GameStateSO;
class LevelSO;

// Lays out the current stage's whole row of buildings at once, from the pool, before the
// character is placed: each building after the previous one with a gap and a height step drawn
// within the level's limits, then picks the movers (never building 0). Publishes the first and the
// last building in the game state. Init answers the prepare-start channel.
class BuildingSpawner : public engine::Component {
 public:
  // A pool serves at most this many buildings of one template: the longest row, so that no
  // building of a row is ever handed out again for a later place in it.
  static constexpr int BUILDING_POOL_LIMIT = LevelCollectionSO::MAX_BUILDINGS;

  DynamicPoolSO* dynamicPoolSO = nullptr;
  LevelCollectionSO* levelCollectionSO = nullptr;
  GameStateSO* gameStateSO = nullptr;
  // The finish flag, handed to every Building.Init.
  engine::GameObject* flag = nullptr;

  // Takes back every building laid out before, then lays out the current stage. A stage outside
  // [0, LevelCollectionSO::MAX_STAGE] is logged and laid out as the nearest one that is inside.
  // No level has more than LevelCollectionSO::MAX_BUILDINGS (the loader refuses more, and the
  // infinity rule reaches it at MAX_STAGE), so every row fits the pool.
  void Init();

  // The stage's buildings in row order (index = building index).
  const std::vector<Building*>& Buildings() const { return buildings; }
  // Counts the layouts, so that a user of Buildings() notices a new row.
  int LayoutCount() const { return layoutCount; }

 private:
  void ReturnAllBuildingsBackToPool();
  void SpawnBuildings();
  void SetRandomMovingBuilding();

  LevelSO* currentLevelSO = nullptr;
  std::vector<Building*> buildings;
  // Every template ever requested from the pool; never cleared.
  std::vector<engine::TemplateOf<Building>> buildingPrefabs;
  // The mover draw's candidate list (a count tree over the row); kept between layouts so that
  // laying out allocates nothing once warmed up.
  std::vector<int> candidates;
  int layoutCount = 0;
};

}  // namespace game
