/*
 * Flattens the links into a list indexed by stage, so that finding a stage's level is a plain
 * clamped lookup. Init has to run again after the links change.
 */
#include "game/levels/LevelCollectionSO.h"

#include <string>

#include "engine/core/Log.h"
#include "game/levels/LevelSO.h"

namespace game {

void LevelCollectionSO::Init() {
  levelSOs.clear();
  for (std::size_t i = 0; i < levelSOLinks.size(); ++i) {
    const LevelSOLink& link = levelSOLinks[i];
    if (link.levelSO == nullptr) {
      engine::Log::Error("Level link without a level skipped: " + std::to_string(i));
      continue;
    }
    link.levelSO->Init();
    // Links with counts 2 and 3 fill five entries: stages 0 and 1 share the first level, stages 2
    // to 4 the second.
    for (int n = 0; n < link.NumberOfLevelsLinked; ++n) {
      levelSOs.push_back(link.levelSO);
    }
  }
}

LevelSO* LevelCollectionSO::GetCurrentLevelSO(int currentLevel) const {
  if (levelSOs.empty()) {
    return nullptr;
  }
  if (currentLevel < 0) {
    // Called for its log line only; the result is known to be false.
    CheckStage(currentLevel, name());
    return levelSOs.front();
  }
  const auto index = static_cast<std::size_t>(currentLevel);
  // With five entries, stage 7 gets entry 4.
  return index >= levelSOs.size() ? levelSOs.back() : levelSOs[index];
}

bool LevelCollectionSO::CheckStage(std::int64_t stage, std::string_view source) {
  if (IsStageInRange(stage)) {
    return true;
  }
  engine::Log::Error("Stage out of range: " + std::to_string(stage) + ", allowed 0 to " +
                     std::to_string(MAX_STAGE) + " (" + std::string(source) + ")");
  return false;
}

}  // namespace game
