#pragma once

namespace engine {

class Sprite;

// What shows one sprite and can have it swapped: a world sprite renderer or a UI image. A
// SpriteResolver sets the picture of the one on its object, so a character dressed from a sprite
// library can stand in the world or in a menu.
class SpriteTarget {
 public:
  virtual ~SpriteTarget() = default;
  virtual void ShowSprite(const Sprite* sprite) = 0;

 protected:
  SpriteTarget() = default;
  SpriteTarget(const SpriteTarget&) = default;
  SpriteTarget& operator=(const SpriteTarget&) = default;
};

}  // namespace engine
