#pragma once

namespace game {

// The points of one landing: baseScore per building advanced, times the buildings advanced.
struct ScoreData {
  int baseScore = 0;
  int multiplier = 0;

  constexpr ScoreData() = default;
  constexpr ScoreData(int basescore, int multiplierValue)
      : baseScore(basescore), multiplier(multiplierValue) {}

  constexpr bool operator==(const ScoreData&) const = default;
};

}  // namespace game
