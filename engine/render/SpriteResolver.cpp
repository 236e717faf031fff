/*
 * A changed category and label only raise a flag; the lookup runs once in OnEnable or LateUpdate,
 * however often the pair changed in between. The result goes to the object's SpriteTarget.
 */
#include "engine/render/SpriteResolver.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteTarget.h"
#include "engine/scene/GameObject.h"

namespace engine {

void SpriteResolver::SetCategoryAndLabel(std::string_view category, std::string_view label) {
  if (category_ == category && label_ == label) {
    return;
  }
  category_ = category;
  label_ = label;
  dirty_ = true;
}

bool SpriteResolver::ResolveSpriteToSpriteRenderer() {
  // Cleared before the lookups, so a failure is logged once and not again every frame; a retry
  // needs a different pair or a direct call.
  dirty_ = false;
  auto* renderer = gameObject().GetComponent<SpriteTarget>();
  if (renderer == nullptr) {
    Log::Warning("Sprite resolver on " + gameObject().name() + " has no sprite renderer");
    return false;
  }
  const auto* library = gameObject().GetComponentInParent<SpriteLibrary>();
  if (library == nullptr) {
    Log::Warning("Sprite resolver on " + gameObject().name() + " finds no sprite library");
    return false;
  }
  const Sprite* sprite = library->GetSprite(category_, label_);
  if (sprite == nullptr) {
    Log::Warning("Sprite library has no sprite " + category_ + "/" + label_ + " for " +
                 gameObject().name());
    return false;
  }
  // Reached only with a sprite in hand, so no failure blanks the picture.
  renderer->ShowSprite(sprite);
  return true;
}

void SpriteResolver::OnEnable() {
  if (dirty_) {
    ResolveSpriteToSpriteRenderer();
  }
}

void SpriteResolver::LateUpdate() {
  if (dirty_) {
    ResolveSpriteToSpriteRenderer();
  }
}

}  // namespace engine
