#pragma once

namespace engine {

// Where text sits in its rectangle: three rows by three columns.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 left, 0.5 centre, 1 right; 0 bottom, 0.5 middle, 1 top.
constexpr float HorizontalFraction(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
constexpr float VerticalFraction(TextAnchor a) {
  return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine
