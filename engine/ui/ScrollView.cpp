/*
 * Scrolls by writing one offset into the content's anchored position through Apply. OnLayout
 * derives the range from the content and viewport heights, and both dragging and SetScrollOffset
 * keep within it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollView::content() const {
  return content_.get();
}

void ScrollView::SetContent(RectTransform* content) {
  content_ = content;
  if (content != nullptr) {
    const float height = content->sizeDelta().y;
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    // Zero width delta makes the content as wide as the viewport; the height is carried over.
    content->SetSizeDelta({0.0f, height});
  }
  Apply();
}

void ScrollView::SetScrollOffset(float offset) {
  offset_ = std::isfinite(offset) ? std::max(0.0f, offset) : 0.0f;
  // Before the first layout maxOffset_ is still 0 and would wipe out an early offset, so OnLayout
  // clamps it instead.
  if (laidOut_) {
    offset_ = std::min(offset_, maxOffset_);
  }
  Apply();
}

float ScrollView::ContentHeight(float width) const {
  RectTransform* c = content_.get();
  if (c == nullptr) {
    return 0.0f;
  }
  if (const auto* grid = c->gameObject().GetComponent<GridLayout>();
      grid != nullptr && grid->fitHeight() && grid->enabled()) {
    // Asks the grid directly, since its own layout may not have updated sizeDelta yet. A viewport
    // of 300 with sizeDelta.x -20 gives a grid width of 280.
    return grid->PreferredHeight(width + c->sizeDelta().x);
  }
  return c->sizeDelta().y;
}

void ScrollView::OnLayout(const UiRect& rect) {
  viewportHeight_ = rect.height;
  maxOffset_ = std::max(0.0f, ContentHeight(rect.width) - rect.height);
  laidOut_ = true;
  offset_ = std::clamp(offset_, 0.0f, maxOffset_);
  Apply();
}

void ScrollView::BeginDrag() {
  dragging_ = true;
}

void ScrollView::Drag(float deltaY) {
  if (std::isfinite(deltaY)) {
    offset_ = std::clamp(offset_ + deltaY, 0.0f, maxOffset_);
    Apply();
  }
}

void ScrollView::EndDrag() {
  dragging_ = false;
}

void ScrollView::Apply() {
  if (RectTransform* c = content_.get()) {
    c->SetAnchoredPosition({c->anchoredPosition().x, offset_});
  }
}

}  // namespace engine
