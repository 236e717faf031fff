#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Bounds.h"

namespace engine {

// Maps the camera's view to the target's pixels, for drawing.
struct ViewTransform {
  Bounds world;  // the world rectangle shown
  float pixelsPerUnitX = 1.0f;
  float pixelsPerUnitY = 1.0f;

  // A world point in target pixels (origin bottom-left, y up).
  constexpr Vector2 WorldToPixel(Vector2 p) const {
    return {(p.x - world.min.x) * pixelsPerUnitX, (p.y - world.min.y) * pixelsPerUnitY};
  }
};

}  // namespace engine
