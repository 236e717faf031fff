#pragma once

#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectTransform;

// A vertically scrolling viewport: its own rectangle shows a window onto its content (a child
// element, usually a GridLayout with fitHeight), and clips what it and its children draw. A
// finger that presses inside it and moves past a small threshold drags the content (the press on
// a button under it becomes no click). The viewport takes touches itself, so a drag may start
// between items. scrollOffset is how far the content's top has moved above the viewport's top,
// in canvas units, kept between 0 and maxScrollOffset().
class ScrollView : public UiBehaviour {
 public:
  // Canvas units a finger travels before a press becomes a drag.
  static constexpr float DRAG_THRESHOLD = 24.0f;

  RectTransform* content() const;
  // Anchors the content to the viewport's top edge, stretched across its width.
  void SetContent(RectTransform* content);

  float scrollOffset() const { return offset_; }
  void SetScrollOffset(float offset);
  // As of the last layout.
  float maxScrollOffset() const { return maxOffset_; }
  float viewportHeight() const { return viewportHeight_; }

  bool IsHitTarget() const override { return true; }
  ScrollView* AsScrollView() override { return this; }
  void OnLayout(const UiRect& rect) override;

  // Called by the UiSystem with the finger's motion in canvas units.
  void BeginDrag();
  void Drag(float deltaY);
  void EndDrag();
  bool dragging() const { return dragging_; }

 private:
  float ContentHeight(float width) const;
  void Apply();

  UiRef<RectTransform> content_;
  float offset_ = 0.0f;
  float maxOffset_ = 0.0f;
  float viewportHeight_ = 0.0f;
  bool laidOut_ = false;
  bool dragging_ = false;
};

}  // namespace engine
