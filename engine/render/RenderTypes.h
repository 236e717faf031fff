#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// A rectangle of texture pixels: x to the right, y down from the image's top row, as image files
// store them.
struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const RectInt&) const = default;
};

// A rectangle of screen pixels in the engine's screen convention: origin at the bottom-left
// corner of the screen, x to the right, y up; (x, y) is the rectangle's bottom-left corner.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  constexpr bool operator==(const ScreenRect&) const = default;
};

// A corner of a triangle drawn by Renderer::DrawGeometry: a point in screen pixels (origin
// bottom-left, y up), its colour (multiplies the texture's), and where it samples the texture:
// 0..1 across the whole texture, from its top-left corner as image files store it.
struct GeometryVertex {
  Vector2 position;
  Color color = Color::White();
  Vector2 uv;
};

// How a texture is put on screen.
struct DrawParams {
  Color tint = Color::White();  // multiplies the texture's colour and alpha
  float angle = 0.0f;           // degrees counter-clockwise about pivot
  Vector2 pivot;                // pixels from the destination's bottom-left corner
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
