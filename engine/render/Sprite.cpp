/*
 * Settles a sprite's world size once, at construction, and derives its pivot-relative bounds from
 * that.
 */
#include "engine/render/Sprite.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, RectInt rect, float pixelsPerUnit, Vector2 pivot,
               Vector2 worldSize)
    : texture_(std::move(texture)),
      rect_(rect),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      pivot_(pivot),
      size_(worldSize) {
  if (pixelsPerUnit <= 0.0f) {
    Log::Warning("Sprite pixels per unit must be above 0; using 100 for " +
                 (texture_ ? texture_->name() : std::string("a sprite")));
  }
  // One component at or below zero discards the whole worldSize, not just that axis. A 200 x 100
  // region at 100 pixels per unit then measures 2 x 1.
  if (size_.x <= 0.0f || size_.y <= 0.0f) {
    size_ = {static_cast<float>(rect_.width) / pixelsPerUnit_,
             static_cast<float>(rect_.height) / pixelsPerUnit_};
  }
}

Bounds Sprite::bounds() const {
  const Vector2 min{-pivot_.x * size_.x, -pivot_.y * size_.y};
  return {min, min + size_};
}

}  // namespace engine
