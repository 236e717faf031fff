/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle inside a parent's
 * rectangle. Setters store a value and mark the element dirty only when it differs; the rectangle
 * stays as it was until Layout runs ComputeRect and caches the result with its parent and scale.
 * screenRect scales that cached rectangle, so it too lags behind the setters until then.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

RectTransform::RectTransform() = default;

RectTransform::~RectTransform() = default;

void RectTransform::SetAnchorMin(Vector2 v) {
  if (!(anchorMin_ == v)) {
    anchorMin_ = v;
    Touch();
  }
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (!(anchorMax_ == v)) {
    anchorMax_ = v;
    Touch();
  }
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}

void RectTransform::SetPivot(Vector2 v) {
  if (!(pivot_ == v)) {
    pivot_ = v;
    Touch();
  }
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (!(anchoredPosition_ == v)) {
    anchoredPosition_ = v;
    Touch();
  }
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (!(sizeDelta_ == v)) {
    sizeDelta_ = v;
    Touch();
  }
}

void RectTransform::SetOffsets(Vector2 offsetMin, Vector2 offsetMax) {
  // With the pivot p: min corner = anchoredPosition - sizeDelta * p, max corner likewise.
  const Vector2 size = offsetMax - offsetMin;
  SetSizeDelta(size);
  // Offsets (10, 20) and (-30, -40) with a centred pivot give size delta (-40, -60) and position
  // (-10, -10); a stretched element in a 200 × 100 parent then spans x 10..170, y 20..60.
  SetAnchoredPosition({offsetMin.x + size.x * pivot_.x, offsetMin.y + size.y * pivot_.y});
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
  SetAnchors({0, 0}, {1, 1});
  SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::Place(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
  SetAnchors(anchor, anchor);
  SetPivot(pivot);
  SetAnchoredPosition(position);
  SetSizeDelta(size);
}

void RectTransform::PlaceFromTopLeft(float x, float top, float width, float height) {
  // The y axis points up, so top is negated: top 30 and height 20 in a parent 100 high give y
  // 50..70.
  Place({0, 1}, {0, 1}, {x, -top}, {width, height});
}

ScreenRect RectTransform::screenRect() const {
  return {rect_.x * scale_, rect_.y * scale_, rect_.width * scale_, rect_.height * scale_};
}

UiRect RectTransform::ComputeRect(const UiRect& parent) const {
  const float ax0 = parent.x + parent.width * anchorMin_.x;
  const float ay0 = parent.y + parent.height * anchorMin_.y;
  const float ax1 = parent.x + parent.width * anchorMax_.x;
  const float ay1 = parent.y + parent.height * anchorMax_.y;
  const float width = (ax1 - ax0) + sizeDelta_.x;
  const float height = (ay1 - ay0) + sizeDelta_.y;
  // The pivot's fraction is taken twice: here between the anchors, below within the element's own
  // size.
  const float pivotX = ax0 + (ax1 - ax0) * pivot_.x + anchoredPosition_.x;
  const float pivotY = ay0 + (ay1 - ay0) * pivot_.y + anchoredPosition_.y;
  return {pivotX - width * pivot_.x, pivotY - height * pivot_.y, width, height};
}

bool RectTransform::Layout(const UiRect& parent, float scale) {
  if (!dirty_ && parent == parentRect_ && scale == scale_) {
    return false;
  }
  dirty_ = false;
  parentRect_ = parent;
  scale_ = scale;
  const UiRect next = ComputeRect(parent);
  // A new scale alone returns false, though screenRect changes with it.
  const bool changed = !(next == rect_);
  rect_ = next;
  return changed;
}

void RectTransform::LayoutAsRoot(const UiRect& rect, float scale) {
  dirty_ = false;
  parentRect_ = rect;
  rect_ = rect;
  scale_ = scale;
}

const std::vector<UiBehaviour*>& RectTransform::behaviours() {
  const auto& components = gameObject().components();
  // The casts run again only when the component count differs from the last one seen.
  if (components.size() != componentsSeen_) {
    componentsSeen_ = components.size();
    behaviours_.clear();
    for (const auto& c : components) {
      if (auto* b = dynamic_cast<UiBehaviour*>(c.get())) {
        behaviours_.push_back(b);
      }
    }
  }
  return behaviours_;
}

}  // namespace engine
