#pragma once

#include "engine/math/Color.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiPointerEvent.h"

namespace engine {

class Sprite;
class UiGraphic;

// Base of the widgets a touch can press: buttons, toggles, input fields, dropdowns. A press and
// a release over the same widget is a click (a release elsewhere, or a drag that becomes a
// scroll, is none). A widget that is not interactable takes no presses; it still covers the play
// field. Its look follows its state (normal, pressed, disabled) on its target graphic, by tint
// (multiplied into the graphic's colour) or by sprite swap (the target must be a UiImage).
class Selectable : public UiBehaviour {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  struct Colors {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.6f, 0.6f, 0.6f, 0.5f};
  };
  struct Sprites {
    const Sprite* pressed = nullptr;
    const Sprite* disabled = nullptr;
  };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, enabled and active in the hierarchy: a press would reach it now.
  bool IsInteractableNow() const;

  Transition transition() const { return transition_; }
  void SetTransition(Transition transition);
  const Colors& colors() const { return colors_; }
  void SetColors(const Colors& colors);
  const Sprites& sprites() const { return sprites_; }
  void SetSprites(const Sprites& sprites);
  // The graphic that shows the state; the object's own graphic unless set.
  UiGraphic* targetGraphic() const;
  void SetTargetGraphic(UiGraphic* graphic);

  bool isPressed() const { return presses_ > 0; }

  Selectable* AsSelectable() override { return this; }
  void OnLayout(const UiRect& rect) override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the UiSystem.
  void PointerDown(const UiPointerEvent& event);
  void PointerUp(const UiPointerEvent& event);
  void Click(const UiPointerEvent& event);

 protected:
  virtual void OnPointerDown(const UiPointerEvent& /*event*/) {}
  virtual void OnPointerUp(const UiPointerEvent& /*event*/) {}
  virtual void OnClick(const UiPointerEvent& /*event*/) {}
  void RefreshLook();

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  Colors colors_;
  Sprites sprites_;
  mutable UiRef<UiGraphic> target_;  // set, or the object's own graphic once found
  bool targetSet_ = false;
  int presses_ = 0;
};

}  // namespace engine
