#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// A corner of a triangle drawn by Renderer::DrawGeometry: a point in screen pixels (origin
// bottom-left, y up), its colour (multiplies the texture's), and where it samples the texture:
// 0..1 across the whole texture, from its top-left corner as image files store it.
struct GeometryVertex {
  Vector2 position;
  Color color = Color::White();
  Vector2 uv;
};

}  // namespace engine
