/*
 * Rebuilds the row for the current stage. Init first hands the old row back to the pool, then
 * picks the level, and SpawnBuildings walks from left to right, placing each building from the
 * previous one's right edge. Movers are drawn only once the row is complete, because
 * Building::Init sets the type back to Normal. The list of buildings is shared by all these steps,
 * and its two ends are published in the game state last.
 */
#include "game/gameplay/BuildingSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/core/DynamicPoolSO.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/GameStateSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"

namespace game {
namespace {

// Clamped into [low, high]; should the level give low above high, high wins, never undefined.
float ClampHeight(float y, float low, float high) {
  return std::min(std::max(y, low), high);
}

}  // namespace

void BuildingSpawner::Init() {
  ReturnAllBuildingsBackToPool();
  // Counted before the checks below: the old row is gone by now, even when no new one can be laid
  // out.
  ++layoutCount;
  if (dynamicPoolSO == nullptr || levelCollectionSO == nullptr || gameStateSO == nullptr) {
    engine::Log::Error("BuildingSpawner without its pool, levels or game state");
    return;
  }
  int stage = gameStateSO->currentStage;
  if (!LevelCollectionSO::CheckStage(stage, "BuildingSpawner")) {
    stage = stage < 0 ? 0 : LevelCollectionSO::MAX_STAGE;
  }
  currentLevelSO = levelCollectionSO->GetCurrentLevelSO(stage);
  if (currentLevelSO == nullptr) {
    engine::Log::Error("No level to lay out for stage " + std::to_string(stage));
  } else {
    SpawnBuildings();
  }
  gameStateSO->firstBuilding = buildings.empty() ? nullptr : buildings.front();
  gameStateSO->currentLastBuilding = buildings.empty() ? nullptr : buildings.back();
}

void BuildingSpawner::ReturnAllBuildingsBackToPool() {
  if (dynamicPoolSO != nullptr) {
    // Goes over the templates of all earlier layouts, since the row being returned may come from a
    // level with other buildings than the next one.
    for (const engine::TemplateOf<Building>& prefab : buildingPrefabs) {
      dynamicPoolSO->ReturnAllObjectsToPool(prefab);
    }
  }
  buildings.clear();
}

void BuildingSpawner::SpawnBuildings() {
  const LevelSO& level = *currentLevelSO;
  if (level.numberOfBuildings < 1) {
    engine::Log::Error("Level lays out no buildings: " + level.name());
    return;
  }
  buildings.reserve(static_cast<std::size_t>(level.numberOfBuildings));
  engine::Vector2 position{0.0f, level.firstBuildingSpawnHeight};
  const Building* previous = nullptr;
  for (int i = 0; i < level.numberOfBuildings; ++i) {
    const engine::TemplateOf<Building> prefab = level.GetRandomBuilding();
    if (!prefab) {
      engine::Log::Error("Level has no building to draw: " + level.name());
      return;
    }
    // Each template is kept once, and before the pool is asked for a building, so that the next
    // layout can return what was taken.
    const auto known = std::find_if(
        buildingPrefabs.begin(), buildingPrefabs.end(),
        [&](const engine::TemplateOf<Building>& t) { return t.get() == prefab.get(); });
    if (known == buildingPrefabs.end()) {
      buildingPrefabs.push_back(prefab);
    }
    Building* building =
        dynamicPoolSO->GetObjectFromPool(prefab, &transform(), BUILDING_POOL_LIMIT);
    if (building == nullptr) {
      return;
    }
    if (previous != nullptr) {
      const float gap = engine::Random::Range(0.0f, level.randomMaxDistance);
      const float previousRight =
          position.x + previous->BoxSize().x * 0.5f + previous->BoxOffset().x;
      // With the previous right edge at 2, a gap of 1, a building distance of 2 and a new box 6
      // wide without offset, x is 2 + 1 + 2 + 3 = 8; the new left edge is then 5, three units on.
      position.x = previousRight + gap + level.buildingDistance + building->BoxSize().x * 0.5f -
                   building->BoxOffset().x;
      const float step =
          engine::Random::Range(level.buildingMaxDifference, level.buildingMinDifference);
      // The clamped height is the base of the next step, so the heights wander within the limits
      // instead of scattering around the first one.
      position.y =
          ClampHeight(position.y + step, level.lowestBuildingHeight, level.highestBuildingHeight);
    }
    building->Init(level, i, position, flag);
    buildings.push_back(building);
    previous = building;
  }
  SetRandomMovingBuilding();
}

void BuildingSpawner::SetRandomMovingBuilding() {
  const LevelSO& level = *currentLevelSO;
  if (level.leftRightMovingBuildings == 0 && level.upDownMovingBuildings == 0) {
    return;
  }
  candidates.clear();
  for (int i = 0; i < static_cast<int>(buildings.size()); ++i) {
    candidates.push_back(i);
  }
  // Both calls draw from the same list, so no building gets two types, and left-right movers come
  // first when there are too few buildings for both counts.
  auto choose = [&](int count, BuildingType type) {
    for (int n = 0; n < count; ++n) {
      // Position 0 always holds building 0, which never moves: with nothing else left, stop.
      if (candidates.size() < 2) {
        return;
      }
      // Starting at 1 keeps building 0 out. From {0, 1, 2, 3, 4}, slot 2 makes building 2 a mover
      // and leaves {0, 1, 4, 3}.
      const int k = engine::Random::Range(1, static_cast<int>(candidates.size()));
      const auto slot = static_cast<std::size_t>(k);
      buildings[static_cast<std::size_t>(candidates[slot])]->buildingType = type;
      // Each draw is uniform over the buildings left, so the order of the rest does not matter:
      // the last one fills the hole, which keeps a long row's layout linear.
      candidates[slot] = candidates.back();
      candidates.pop_back();
    }
  };
  choose(level.leftRightMovingBuildings, BuildingType::LeftRight);
  choose(level.upDownMovingBuildings, BuildingType::UpDown);
}

}  // namespace game
