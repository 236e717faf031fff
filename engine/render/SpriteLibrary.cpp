/*
 * Forwards each lookup to the assigned asset, and answers null while none is set.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/render/SpriteLibraryAsset.h"

namespace engine {

const Sprite* SpriteLibrary::GetSprite(std::string_view category, std::string_view label) const {
  return asset_ != nullptr ? asset_->GetSprite(category, label) : nullptr;
}

}  // namespace engine
