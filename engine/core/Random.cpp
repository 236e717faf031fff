/*
 * Draws integers and floats from one function-local Mersenne Twister, so callers share a single
 * sequence and reseeding affects them all.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

int Random::Range(int a, int b) {
  if (b <= a) {
    return a;
  }
  // The distribution includes both of its ends, hence b - 1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> dist(a, b - 1);
  return dist(Generator());
}

float Random::Range(float a, float b) {
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  // Draw in [0, 1] inclusive so both ends can come up.
  const double unit = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
  return lo + static_cast<float>(unit * static_cast<double>(hi - lo));
}

float Random::Value() {
  return Range(0.0f, 1.0f);
}

void Random::Seed(std::uint32_t seed) {
  Generator().seed(seed);
}

void Random::SeedFromEntropy() {
  Generator().seed(std::random_device{}());
}

}  // namespace engine
