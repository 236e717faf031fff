#pragma once

#include <algorithm>

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle in world units: what a camera sees, what a sprite covers.
struct Bounds {
  Vector2 min;
  Vector2 max;

  static constexpr Bounds FromCenterSize(Vector2 center, Vector2 size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }

  constexpr Vector2 center() const { return (min + max) * 0.5f; }
  constexpr Vector2 size() const { return max - min; }
  constexpr Vector2 extents() const { return (max - min) * 0.5f; }

  constexpr bool Contains(Vector2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  // True when the two share area; rectangles that only touch along an edge do not.
  constexpr bool Intersects(const Bounds& o) const {
    return min.x < o.max.x && max.x > o.min.x && min.y < o.max.y && max.y > o.min.y;
  }
  void Encapsulate(Vector2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
