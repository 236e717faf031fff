#pragma once

#include <cstdint>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

// The root of a UI tree: its object's children are laid out in a rectangle of canvas units that
// covers the screen. The menus are authored for the reference resolution of 1080 × 1920
// (portrait); the canvas scale (screen pixels per canvas unit) follows the screen:
//   Expand (the default): the smaller of width ÷ 1080 and height ÷ 1920, so a 1080 × 1920 area
//     always fits whole on screen: on a landscape screen the canvas grows wider than the
//     reference, on a tall phone it grows taller, and a portrait menu anchored at the centre
//     stays fully visible on any screen;
//   MatchWidthOrHeight: a blend (in log space) between matching the width (0) and the height (1);
//   ConstantPixelSize: 1.
// Several canvases draw in sortingOrder (then creation order); a Canvas under another canvas is
// an ordinary element of it.
class Canvas : public Component {
 public:
  enum class ScaleMode { Expand, MatchWidthOrHeight, ConstantPixelSize };
  static constexpr Vector2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

  Canvas();
  ~Canvas() override;

  ScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  Vector2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 size);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit on a screen of that size, and on the engine's screen now.
  float ScaleFor(ScreenSize screen) const;
  float scaleFactor() const;
  // The canvas's rectangle in canvas units for the engine's screen now: (0, 0, w, h).
  UiRect rect() const;
  // The canvas object's RectTransform, added if it has none.
  RectTransform& rectTransform();

  std::uint64_t sequence() const { return sequence_; }
  // Every canvas alive (of every engine).
  static const std::vector<Canvas*>& All();

 private:
  ScaleMode scaleMode_ = ScaleMode::Expand;
  Vector2 reference_ = REFERENCE_RESOLUTION;
  float match_ = 0.0f;
  int sortingOrder_ = 0;
  std::uint64_t sequence_;
};

}  // namespace engine
