#pragma once

#include "engine/math/Color.h"
#include "engine/render/Drawable.h"

namespace engine {

class Sprite;

// Draws a sprite at its object's position, rotation and scale, tinted by a colour (alpha
// included) and optionally mirrored about its pivot. A negative scale mirrors as well.
class SpriteRenderer : public Drawable {
 public:
  const Sprite* sprite() const { return sprite_; }
  // Null hides the picture. The sprite must outlive the renderer (sprites are assets).
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // The world rectangle around the sprite as placed now; without a sprite, the empty rectangle
  // at the object's position.
  Bounds bounds() const override;
  void Draw(Renderer& renderer, const ViewTransform& view) override;

 private:
  struct Placement;
  Placement Place() const;

  const Sprite* sprite_ = nullptr;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
