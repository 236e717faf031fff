/*
 * Places a sprite from its object's transform, for culling and for drawing. Place is the common
 * source of both: Extent turns its rectangle into a box around the pivot, which bounds caches and
 * shifts, while Draw converts the same rectangle to pixels. Changes to sprite or flips drop the
 * cache; transform changes are noticed through version numbers.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <numbers>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Transform.h"

namespace engine {

// The sprite's rectangle in world units before rotation, with the pivot at position.
struct SpriteRenderer::Placement {
  Vector2 position;
  Vector2 size;   // world units, positive
  Vector2 pivot;  // 0..1 within the rectangle, after mirroring
  float rotation = 0.0f;
  bool flipX = false;
  bool flipY = false;
};

// Dereferences sprite_, so callers must rule out null first, as Extent and Draw do.
SpriteRenderer::Placement SpriteRenderer::Place() const {
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  Placement p;
  p.position = t.position().xy();
  p.rotation = t.rotation();
  // A flip and a negative scale cancel out: flipX_ with scale.x = -2 draws unmirrored, at twice
  // the width.
  p.flipX = flipX_ != (scale.x < 0.0f);
  p.flipY = flipY_ != (scale.y < 0.0f);
  const Vector2 size = sprite_->size();
  p.size = {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
  const Vector2 pivot = sprite_->pivot();
  // Mirroring moves the pivot to the other side, 0.25 becoming 0.75, so the same point of the
  // picture stays on the object's position.
  p.pivot = {p.flipX ? 1.0f - pivot.x : pivot.x, p.flipY ? 1.0f - pivot.y : pivot.y};
  return p;
}

Bounds SpriteRenderer::bounds() const {
  const Transform& t = transform();
  const std::uint32_t version = t.worldVersion();
  if (boundsValid_ && version == boundsVersion_) {
    return bounds_;
  }
  const std::uint32_t shape = t.shapeVersion();
  // A plain move leaves the shape version alone, so the corner trigonometry is skipped and only
  // the offset below is redone.
  if (!boundsValid_ || shape != extentVersion_) {
    extent_ = Extent();
    extentVersion_ = shape;
  }
  // Rounding keeps the order of sums, so the shifted corners are those of the turned sprite.
  const Vector2 at = t.position().xy();
  bounds_ = sprite_ == nullptr ? Bounds{at, at} : Bounds{at + extent_.min, at + extent_.max};
  boundsVersion_ = version;
  boundsValid_ = true;
  return bounds_;
}

Bounds SpriteRenderer::Extent() const {
  if (sprite_ == nullptr) {
    return {};
  }
  const Placement p = Place();
  const Vector2 min{-p.pivot.x * p.size.x, -p.pivot.y * p.size.y};
  const Vector2 max = min + p.size;
  if (p.rotation == 0.0f) {
    return {min, max};
  }
  const double rad = static_cast<double>(p.rotation) * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(rad));
  const float s = static_cast<float>(std::sin(rad));
  auto turn = [&](Vector2 v) { return Vector2{c * v.x - s * v.y, s * v.x + c * v.y}; };
  // Starts as a single turned corner and grows to hold the other three. A centred 2 x 1 sprite
  // turned by 90 degrees gives about 1 x 2.
  Bounds b{turn(min), turn(min)};
  b.Encapsulate(turn(max));
  b.Encapsulate(turn({min.x, max.y}));
  b.Encapsulate(turn({max.x, min.y}));
  return b;
}

void SpriteRenderer::Draw(Renderer& renderer, const ViewTransform& view) {
  if (sprite_ == nullptr || sprite_->texture() == nullptr) {
    return;
  }
  const Placement p = Place();
  const Vector2 corner{p.position.x - p.pivot.x * p.size.x, p.position.y - p.pivot.y * p.size.y};
  const Vector2 pixel = view.WorldToPixel(corner);
  const ScreenRect dest{pixel.x, pixel.y, p.size.x * view.pixelsPerUnitX,
                        p.size.y * view.pixelsPerUnitY};
  DrawParams params;
  params.tint = color_;
  params.angle = p.rotation;
  // The rotation pivot is wanted in pixels from dest's corner, so the 0..1 pivot is scaled by the
  // pixel size.
  params.pivot = {p.pivot.x * dest.width, p.pivot.y * dest.height};
  params.flipX = p.flipX;
  params.flipY = p.flipY;
  renderer.DrawSprite(*sprite_, dest, params);
}

}  // namespace engine
