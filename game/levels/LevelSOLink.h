#pragma once

namespace game {

class LevelSO;

// One authored run of stages: NumberOfLevelsLinked consecutive stages (1 to 100) use levelSO.
struct LevelSOLink {
  static constexpr int MIN_LEVELS_LINKED = 1;
  static constexpr int MAX_LEVELS_LINKED = 100;

  int NumberOfLevelsLinked = MIN_LEVELS_LINKED;
  LevelSO* levelSO = nullptr;
};

}  // namespace game
