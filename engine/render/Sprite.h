#pragma once

#include <memory>

#include "engine/core/DataAsset.h"
#include "engine/math/Vector2.h"
#include "engine/render/Bounds.h"
#include "engine/render/RectInt.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture: a region of a texture, how many of its pixels make one world unit, and its pivot
// (the point that sits on the object's position; (0, 0) bottom-left, (1, 1) top-right of the
// region). A sprite without texture has a size but draws nothing (for tests and placeholders).
class Sprite : public DataAsset {
 public:
  // worldSize zero: the region's size divided by pixelsPerUnit.
  Sprite(std::shared_ptr<Texture> texture, RectInt rect, float pixelsPerUnit,
         Vector2 pivot = {0.5f, 0.5f}, Vector2 worldSize = {});

  const Texture* texture() const { return texture_.get(); }
  const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
  RectInt rect() const { return rect_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector2 pivot() const { return pivot_; }
  // Width and height in world units at scale 1.
  Vector2 size() const { return size_; }
  // The sprite's area around its pivot, in world units at scale 1 with the pivot at (0, 0).
  Bounds bounds() const;

 private:
  std::shared_ptr<Texture> texture_;
  RectInt rect_;
  float pixelsPerUnit_;
  Vector2 pivot_;
  Vector2 size_;
};

}  // namespace engine
