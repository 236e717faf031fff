/*
 * Counts presses and turns that count and the interactable flag into a tint or sprite on the
 * target graphic. State changes end in RefreshLook, and the pointer methods update the state
 * before calling the hooks that subclasses override.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiImage.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) {
    // Drops presses still held; their later PointerUp finds a count of 0 and returns.
    presses_ = 0;
  }
  RefreshLook();
}

bool Selectable::IsInteractableNow() const {
  return interactable_ && enabled() && gameObject().activeInHierarchy();
}

void Selectable::SetTransition(Transition transition) {
  // The old look must not linger on the graphic.
  if (UiGraphic* g = targetGraphic()) {
    g->SetStateTint(Color::White());
    if (auto* image = dynamic_cast<UiImage*>(g)) {
      image->SetOverrideSprite(nullptr);
    }
  }
  transition_ = transition;
  RefreshLook();
}

void Selectable::SetColors(const Colors& colors) {
  colors_ = colors;
  RefreshLook();
}

void Selectable::SetSprites(const Sprites& sprites) {
  sprites_ = sprites;
  RefreshLook();
}

UiGraphic* Selectable::targetGraphic() const {
  // An explicitly set target is final, even when null. Otherwise the object's own graphic is
  // looked up, and looked up again if none was found or it has gone.
  if (targetSet_ || target_) {
    return target_.get();
  }
  target_ = gameObject().GetComponent<UiGraphic>();
  return target_.get();
}

void Selectable::SetTargetGraphic(UiGraphic* graphic) {
  target_ = graphic;
  targetSet_ = true;
  RefreshLook();
}

void Selectable::OnLayout(const UiRect& /*rect*/) {
  RefreshLook();
}

void Selectable::OnEnable() {
  RefreshLook();
}

void Selectable::OnDisable() {
  presses_ = 0;
  RefreshLook();
}

void Selectable::PointerDown(const UiPointerEvent& event) {
  if (!IsInteractableNow()) {
    return;
  }
  // A count rather than a flag: with two presses held, releasing one leaves the widget pressed.
  ++presses_;
  RefreshLook();
  OnPointerDown(event);
}

void Selectable::PointerUp(const UiPointerEvent& event) {
  // The matching press was refused or dropped, so no hook runs and the count cannot go negative.
  if (presses_ == 0) {
    return;
  }
  --presses_;
  RefreshLook();
  OnPointerUp(event);
}

void Selectable::Click(const UiPointerEvent& event) {
  if (IsInteractableNow()) {
    OnClick(event);
  }
}

void Selectable::RefreshLook() {
  UiGraphic* g = targetGraphic();
  if (g == nullptr || transition_ == Transition::None) {
    return;
  }
  // Follows interactable_ alone; a disabled component or inactive object does not select the
  // disabled look.
  const bool disabled = !interactable_;
  const bool pressed = !disabled && presses_ > 0;
  if (transition_ == Transition::ColorTint) {
    g->SetStateTint(disabled ? colors_.disabled : pressed ? colors_.pressed : colors_.normal);
    return;
  }
  if (auto* image = dynamic_cast<UiImage*>(g)) {
    image->SetOverrideSprite(disabled ? sprites_.disabled : pressed ? sprites_.pressed : nullptr);
  }
}

}  // namespace engine
