/*
 * Builds a capsule from convex pieces: a middle box and a circle at each end, placed in the body's
 * frame. The pieces are computed from the current size on each call, so SetSize only stores the
 * value and marks the shape as changed.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <cmath>

namespace engine {
void CapsuleCollider2D::SetSize(Vector2 size) {
  if (IsValidSize(size)) {
    size_ = size;
    ShapeChanged();
  }
}

void CapsuleCollider2D::AppendShapes(const ColliderFrame& frame,
                                     std::vector<ColliderShape>& out) const {
  const float width = size_.x * std::abs(frame.scale.x);
  const float height = size_.y * std::abs(frame.scale.y);
  const Vector2 shift{offset().x * frame.scale.x, offset().y * frame.scale.y};
  const Vector2 center = frame.position + RotateVector(shift, frame.rotation);
  // The default size (0.5, 1) at scale 1 is vertical: radius 0.25 and half span 0.5 - 0.25 = 0.25,
  // so the circles sit 0.25 above and below the centre.
  const bool vertical = height >= width;
  const float radius = (vertical ? width : height) * 0.5f;
  const float halfSpan = (vertical ? height : width) * 0.5f - radius;
  const Vector2 axis =
      RotateVector(vertical ? Vector2{0.0f, halfSpan} : Vector2{halfSpan, 0.0f}, frame.rotation);

  ColliderShape box;
  box.kind = ColliderShape::Kind::Box;
  box.center = center;
  box.halfSize = vertical ? Vector2{radius, halfSpan} : Vector2{halfSpan, radius};
  box.angle = frame.rotation;
  out.push_back(box);

  ColliderShape circle;
  circle.kind = ColliderShape::Kind::Circle;
  circle.radius = radius;
  circle.center = center + axis;
  out.push_back(circle);
  // Equal sides give a half span of 0, where both circles would coincide; one is enough.
  if (halfSpan > 0.0f) {
    circle.center = center - axis;
    out.push_back(circle);
  }
}

}  // namespace engine
