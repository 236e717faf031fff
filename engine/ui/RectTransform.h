#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/math/Vector2.h"
#include "engine/render/ScreenRect.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiBehaviour;

// Where a UI element sits inside its parent's rectangle, in canvas units. The anchors are
// fractions of the parent's rectangle (0, 0 bottom-left; 1, 1 top-right): equal anchors pin the
// element to a point, different ones stretch it with the parent. The pivot is a fraction of the
// element's own rectangle; anchoredPosition moves the pivot away from its anchor point;
// sizeDelta is the element's size minus the span between its anchors (its size, when the
// anchors meet). The UiSystem lays elements out, parents first; rect() and screenRect() are the
// results of the last layout.
class RectTransform : public Component {
 public:
  RectTransform();
  ~RectTransform() override;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);

  // The corners' distances from the anchors: offsetMin for the bottom-left corner, offsetMax for
  // the top-right one (negative to lie inside). Keeps the pivot; set it first.
  void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);
  // Anchors 0..1 with margins (left, bottom, right, top; positive lies inside the parent).
  void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Pinned at one anchor point with a fixed size.
  void Place(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size);
  // Placed by its top-left corner and size, measured from the parent's top-left corner (top
  // grows downwards), as a layout drawn on paper reads.
  void PlaceFromTopLeft(float x, float top, float width, float height);

  // The last layout: the rectangle in canvas units, the same in screen pixels, and the canvas
  // scale (screen pixels per canvas unit) it was laid out with.
  const UiRect& rect() const { return rect_; }
  ScreenRect screenRect() const;
  float canvasScale() const { return scale_; }

  // The placement in a parent rectangle, by the rules above.
  UiRect ComputeRect(const UiRect& parent) const;
  // Lays the element out in its parent's rectangle; cheap when neither changed since the last
  // call. True when the rectangle changed.
  bool Layout(const UiRect& parent, float scale);
  // A canvas's own element: its rectangle is the canvas.
  void LayoutAsRoot(const UiRect& rect, float scale);
  // Set by the setters; cleared by Layout.
  bool dirty() const { return dirty_; }

  // The UI components of this object, in component order (refreshed when components are added).
  const std::vector<UiBehaviour*>& behaviours();

  // A token that expires when this component is destroyed (see UiRef).
  Lifetime::Token lifetime() const { return life_.token(); }

 private:
  void Touch() { dirty_ = true; }

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};

  bool dirty_ = true;
  UiRect parentRect_;
  UiRect rect_;
  float scale_ = 1.0f;

  std::vector<UiBehaviour*> behaviours_;
  std::size_t componentsSeen_ = 0;
  Lifetime life_;
};

}  // namespace engine
