#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

// Chooses the sprite of the SpriteRenderer or UiImage (any SpriteTarget) on its object by a
// category and a label, looked up in the nearest SpriteLibrary on the object or its ancestors. A
// new category and label are applied when the resolver next becomes active or after the frame's
// updates, or at once with ResolveSpriteToSpriteRenderer. A pair the library lacks leaves the
// picture as it was and is logged.
class SpriteResolver : public Component {
 public:
  const std::string& GetCategory() const { return category_; }
  const std::string& GetLabel() const { return label_; }
  void SetCategoryAndLabel(std::string_view category, std::string_view label);

  // Applies the current category and label now (even on an inactive object); false when there
  // is no renderer, no library or no such sprite.
  bool ResolveSpriteToSpriteRenderer();

  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::string category_;
  std::string label_;
  bool dirty_ = false;
};

}  // namespace engine
