/*
 * Finds the element's RectTransform, cached between calls, and the engine's UiSystem, looked up
 * each time.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UiBehaviour::UiBehaviour() = default;

UiBehaviour::~UiBehaviour() = default;

RectTransform* UiBehaviour::rectTransform() const {
  // The token guards against a RectTransform destroyed since the last call; a null result is
  // searched for again.
  if (rectTransform_ == nullptr || rectTransformLife_.expired()) {
    rectTransform_ = gameObject().GetComponent<RectTransform>();
    rectTransformLife_ = rectTransform_ != nullptr ? rectTransform_->lifetime() : Lifetime::Token();
  }
  return rectTransform_;
}

UiSystem* UiBehaviour::uiSystem() const {
  return engine().Find<UiSystem>();
}

}  // namespace engine
