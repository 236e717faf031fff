/*
 * Keeps the run's progress twice, as running values and as values confirmed at rest. Init makes
 * both equal, PassBuilding moves only the running side, and ConfirmState or ResetToConfirmedState
 * then copies one side over the other.
 */
#include "game/gameplay/PlayerStateSO.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/gameplay/Building.h"

namespace game {

void PlayerStateSO::Init(int stage, Building* firstBuilding) {
  currentScore = 0;
  confirmedScore = 0;
  confirmedBuilding = firstBuilding;
  currentBuilding = firstBuilding;
  currentStage = stage;
}

std::optional<ScoreData> PlayerStateSO::PassBuilding(Building& building) {
  // Buildings are compared by index, not address, so touching the same roof again books nothing.
  if (currentBuilding != nullptr && currentBuilding->BuildingIndex() == building.BuildingIndex()) {
    return std::nullopt;
  }
  const int base = currentStage + 1;
  const int confirmedIndex = confirmedBuilding != nullptr ? confirmedBuilding->BuildingIndex() : 0;
  // Counted from the confirmed building, even if another was reached since: with base 3, going
  // from confirmed index 4 to 6 adds 3 × 2 = 6.
  const int multiplier = building.BuildingIndex() - confirmedIndex;
  currentBuilding = &building;
  // Late infinity stages are worth more points than an int holds: the score stops at the top.
  const std::int64_t sum = static_cast<std::int64_t>(currentScore) +
                           static_cast<std::int64_t>(base) * static_cast<std::int64_t>(multiplier);
  currentScore = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
  return ScoreData(base, multiplier);
}

void PlayerStateSO::ConfirmState() {
  confirmedScore = currentScore;
  confirmedBuilding = currentBuilding;
}

void PlayerStateSO::ResetToConfirmedState() {
  currentScore = confirmedScore;
  currentBuilding = confirmedBuilding;
}

}  // namespace game
