#pragma once

#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

// Where a collider's object sits on its body: position and rotation (radians) in the body's frame,
// and the object's lossy scale, which the collider's size and offset follow.
struct ColliderFrame {
  Vector2 position;
  float rotation = 0.0f;
  Vector2 scale{1.0f, 1.0f};
  bool operator==(const ColliderFrame&) const = default;
};

// One convex piece of a collider in its body's frame: a box (half size, rotation in radians) or a
// circle (radius).
struct ColliderShape {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vector2 center;
  Vector2 halfSize;
  float angle = 0.0f;
  float radius = 0.0f;
};

inline Vector2 RotateVector(Vector2 v, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace engine
