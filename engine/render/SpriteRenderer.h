#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteTarget.h"

namespace engine {

class Sprite;

// Draws a sprite at its object's position, rotation and scale, tinted by a colour (alpha
// included) and optionally mirrored about its pivot. A negative scale mirrors as well.
class SpriteRenderer : public Drawable, public SpriteTarget {
 public:
  const Sprite* sprite() const { return sprite_; }
  // Null hides the picture. The sprite must outlive the renderer (sprites are assets).
  void SetSprite(const Sprite* sprite) {
    sprite_ = sprite;
    boundsValid_ = false;
  }

  void ShowSprite(const Sprite* sprite) override { SetSprite(sprite); }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) {
    flipX_ = flip;
    boundsValid_ = false;
  }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) {
    flipY_ = flip;
    boundsValid_ = false;
  }

  // The world rectangle around the sprite as placed now; without a sprite, the empty rectangle
  // at the object's position. Kept between calls while the sprite, the flips and the world
  // placement stay the same, and only shifted while the object just moves: the renderer's
  // culling of standing and moving pieces costs little more than the test itself.
  Bounds bounds() const override;
  void Draw(Renderer& renderer, const ViewTransform& view) override;

 private:
  struct Placement;
  Placement Place() const;
  // The bounds around the object's world position, with the position at the origin.
  Bounds Extent() const;

  const Sprite* sprite_ = nullptr;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  mutable Bounds bounds_{};
  mutable Bounds extent_{};
  mutable std::uint32_t boundsVersion_ = 0;
  mutable std::uint32_t extentVersion_ = 0;
  // False after a change of sprite or flip: both caches are then stale.
  mutable bool boundsValid_ = false;
};

}  // namespace engine
