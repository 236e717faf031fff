#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// How a texture is put on screen.
struct DrawParams {
  Color tint = Color::White();  // multiplies the texture's colour and alpha
  float angle = 0.0f;           // degrees counter-clockwise about pivot
  Vector2 pivot;                // pixels from the destination's bottom-left corner
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
