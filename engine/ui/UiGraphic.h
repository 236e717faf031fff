#pragma once

#include "engine/math/Color.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

// A UI element that draws: images and text labels. Its colour (alpha included) tints what it
// draws; a Selectable's transition multiplies a state tint on top (pressed, disabled). A graphic
// that is a raycast target takes the touches that land on its rectangle, even where it is
// transparent (an invisible full-screen blocker is a clear image).
class UiGraphic : public UiBehaviour {
 public:
  Color color() const { return color_; }
  virtual void SetColor(Color color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color tint) { stateTint_ = tint; }
  // The colour drawn with: colour times state tint.
  Color drawColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a};
  }

  bool IsHitTarget() const override { return raycastTarget_; }

 protected:
  explicit UiGraphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

 private:
  Color color_ = Color::White();
  Color stateTint_ = Color::White();
  bool raycastTarget_;
};

}  // namespace engine
