#pragma once

#include <cstdint>

namespace engine {

// The shared random generator. Seeded from entropy at start; Seed() fixes it for tests and replays.
class Random {
 public:
  // An integer in [a, b); a when b <= a.
  static int Range(int a, int b);
  // A float in [a, b] whichever end is larger.
  static float Range(float a, float b);
  // A float in [0, 1].
  static float Value();

  static void Seed(std::uint32_t seed);
  static void SeedFromEntropy();
};

}  // namespace engine
