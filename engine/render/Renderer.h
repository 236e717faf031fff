#pragma once

#include <span>

#include "engine/app/Engine.h"
#include "engine/math/Color.h"
#include "engine/render/DrawParams.h"
#include "engine/render/GeometryVertex.h"
#include "engine/render/RectInt.h"
#include "engine/render/ScreenRect.h"

namespace engine {

class Image;
class Sprite;
class Texture;

// The drawing target of a backend (a window or an off-screen surface), found by systems through
// engine.Find<Renderer>(). Coordinates are screen pixels with the origin at the bottom-left, y up
// (the same convention as touches and Camera screen points). Draw calls are queued and batched by
// SDL; they land on the target in call order. Clear() begins a frame.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // The target's size in pixels.
  virtual ScreenSize outputSize() const = 0;
  virtual void Clear(Color color) = 0;
  // Draws the source rectangle of a texture into dest, tinted, rotated and flipped as asked.
  virtual void DrawTexture(const Texture& texture, const RectInt& source, const ScreenRect& dest,
                           const DrawParams& params) = 0;
  // Triangles, three indices into vertices each, alpha-blended; textured unless texture is null.
  // Shapes a rectangle cannot give: the pie of a radial fill, a countdown ring.
  virtual void DrawGeometry(const Texture* texture, std::span<const GeometryVertex> vertices,
                            std::span<const int> indices) = 0;
  // A filled rectangle, alpha-blended.
  virtual void FillRect(const ScreenRect& rect, Color color) = 0;
  // Restricts drawing to rect; null lifts the restriction.
  virtual void SetClipRect(const ScreenRect* rect) = 0;
  // The target's pixels as drawn so far this frame; false (with a log line) on failure.
  virtual bool ReadPixels(Image& out) = 0;

  // A sprite's texture region into dest.
  void DrawSprite(const Sprite& sprite, const ScreenRect& dest, const DrawParams& params);
  // ReadPixels, then a PNG file; false (with a log line) on failure.
  bool SaveScreenshot(const std::string& path);
};

}  // namespace engine
