#pragma once

#include "engine/render/SpriteTarget.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Sprite;
struct ScreenRect;

// Draws a sprite (or, without one, a plain rectangle of its colour) in its rectangle.
//   Simple: the sprite stretched over the rectangle (or fitted inside it with preserveAspect).
//   Sliced: nine pieces for panels and buttons: the corners keep their size, the edges stretch
//     one way, the centre both ways. The border is in canvas units at the sprite's own size.
//   Filled: a fraction of the sprite: Horizontal from the left edge, or Radial360 clockwise from
//     the top (12 o'clock), for progress bars and countdown rings.
// UI sprites count texture pixels per canvas unit as their pixelsPerUnit (see UiSprites), so a
// sprite's size() is its natural size in canvas units.
// An image is a raycast target unless told otherwise. A SpriteResolver on its object picks its
// sprite from a sprite library (a character shown in a menu).
class UiImage : public UiGraphic, public SpriteTarget {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Radial360 };
  struct Border {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
  };

  UiImage() : UiGraphic(true) {}

  const Sprite* sprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
  void ShowSprite(const Sprite* sprite) override { SetSprite(sprite); }
  // Shown instead of the sprite while set (a button's pressed or disabled look).
  void SetOverrideSprite(const Sprite* sprite) { overrideSprite_ = sprite; }
  const Sprite* activeSprite() const {
    return overrideSprite_ != nullptr ? overrideSprite_ : sprite_;
  }

  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  const Border& border() const { return border_; }
  void SetBorder(Border border);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool fill) { fillCenter_ = fill; }

  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  // 0..1; values outside are clamped, NaN reads as 0.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
  // Sizes the element to the sprite's natural size.
  void SetNativeSize();

  void Draw(UiDrawContext& context, const UiRect& rect) override;

 private:
  void DrawSimple(UiDrawContext& context, const ScreenRect& dest, const Sprite* sprite);
  void DrawSliced(UiDrawContext& context, const ScreenRect& dest, const Sprite& sprite);
  void DrawHorizontal(UiDrawContext& context, const ScreenRect& dest, const Sprite* sprite);
  void DrawRadial(UiDrawContext& context, const ScreenRect& dest, const Sprite* sprite);

  const Sprite* sprite_ = nullptr;
  const Sprite* overrideSprite_ = nullptr;
  Type type_ = Type::Simple;
  Border border_;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace engine
