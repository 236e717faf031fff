#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

class Sprite;
class SpriteLibraryAsset;

// Puts a sprite library at the root of a character: the SpriteResolvers on the object and its
// descendants pick their sprites from it.
class SpriteLibrary : public Component {
 public:
  const SpriteLibraryAsset* spriteLibraryAsset() const { return asset_; }
  void SetSpriteLibraryAsset(const SpriteLibraryAsset* asset) { asset_ = asset; }

  // The sprite under category and label, or null (also without an asset).
  const Sprite* GetSprite(std::string_view category, std::string_view label) const;

 private:
  const SpriteLibraryAsset* asset_ = nullptr;
};

}  // namespace engine
