/*
 * Lays a row out from left to right and keeps it in buildings, whose index is the building's
 * number. Init clears the former row, finds the stage's level, has SpawnBuildings place the
 * buildings and publishes both ends. The mover draw comes last, because it needs the finished row.
 * SpawnBuildings and SetRandomMovingBuilding use currentLevelSO without a null test, so Init must
 * have set it first.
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
  // Counted before the early return below, since the old row is already gone by then.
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
  // Also reached without a level: both ends then become null instead of keeping buildings that
  // went back to the pool.
  gameStateSO->firstBuilding = buildings.empty() ? nullptr : buildings.front();
  gameStateSO->currentLastBuilding = buildings.empty() ? nullptr : buildings.back();
}

void BuildingSpawner::ReturnAllBuildingsBackToPool() {
  if (dynamicPoolSO != nullptr) {
    // The list keeps the templates of earlier levels too, so a change of level still returns the
    // old row.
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
    // Compared by address, so a template drawn repeatedly is listed once and returned once.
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
      // position still holds the previous building here. With x 10, width 4 and offset 0.5 its
      // right edge is 12.5. A gap of 1, a distance of 2 and a new box of width 6 and offset -0.5
      // give x = 19, whose left edge is 15.5, exactly 3 further on.
      const float previousRight =
          position.x + previous->BoxSize().x * 0.5f + previous->BoxOffset().x;
      position.x = previousRight + gap + level.buildingDistance + building->BoxSize().x * 0.5f -
                   building->BoxOffset().x;
      const float step =
          engine::Random::Range(level.buildingMaxDifference, level.buildingMinDifference);
      // The step adds to the previous height after clamping, so a row held at a limit leaves it
      // with the first step back.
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
  // The candidates 0 .. n-1 in row order, as a count tree: the k-th one left is found and removed
  // in log n steps, so a long row's draw stays fast while the list keeps its order.
  const int n = static_cast<int>(buildings.size());
  candidates.assign(static_cast<std::size_t>(n) + 1, 0);
  // Slots count from 1, and each passes its finished total on to the next slot that covers it. Six
  // buildings give 1, 2, 1, 4, 1, 2.
  for (int i = 1; i <= n; ++i) {
    candidates[static_cast<std::size_t>(i)] += 1;
    const int up = i + (i & -i);
    if (up <= n) {
      candidates[static_cast<std::size_t>(up)] += candidates[static_cast<std::size_t>(i)];
    }
  }
  int left = n;
  // The largest power of two within n, the first stride of the descent: 4 for six buildings.
  int top = 1;
  while (top * 2 <= n) {
    top *= 2;
  }
  // Takes out the candidate at 0-based position k of those left and gives its building index.
  auto take = [&](int k) {
    int index = 0;
    // Skips whole blocks that hold no more than k candidates. With six buildings and k = 3, slot 4
    // holds 4 and is refused, slot 2 leaves k = 1, slot 3 leaves k = 0, and the result is building
    // 3.
    for (int stride = top; stride > 0; stride /= 2) {
      const int next = index + stride;
      if (next <= n && candidates[static_cast<std::size_t>(next)] <= k) {
        index = next;
        k -= candidates[static_cast<std::size_t>(next)];
      }
    }
    // Building index sits in slot index + 1; every slot that counts it loses one, so later draws
    // pass over it.
    for (int i = index + 1; i <= n; i += i & -i) {
      candidates[static_cast<std::size_t>(i)] -= 1;
    }
    --left;
    return index;
  };
  auto choose = [&](int count, BuildingType type) {
    for (int c = 0; c < count; ++c) {
      // Position 0 always holds building 0, which never moves: with nothing else left, stop.
      if (left < 2) {
        return;
      }
      const int k = engine::Random::Range(1, left);
      buildings[static_cast<std::size_t>(take(k))]->buildingType = type;
    }
  };
  // Both calls draw from the same candidates, so no building gets two types, and left-right movers
  // go first. Four buildings with 3 and 2 movers wanted give three left-right and no up-down.
  choose(level.leftRightMovingBuildings, BuildingType::LeftRight);
  choose(level.upDownMovingBuildings, BuildingType::UpDown);
}

}  // namespace game
