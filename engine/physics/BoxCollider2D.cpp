/*
 * Turns size and offset into a single box in the body's frame, scaled first and rotated second.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {
void BoxCollider2D::SetSize(Vector2 size) {
  if (IsValidSize(size)) {
    size_ = size;
    ShapeChanged();
  }
}

void BoxCollider2D::AppendShapes(const ColliderFrame& frame,
                                 std::vector<ColliderShape>& out) const {
  const Vector2 shift{offset().x * frame.scale.x, offset().y * frame.scale.y};
  ColliderShape box;
  box.kind = ColliderShape::Kind::Box;
  box.center = frame.position + RotateVector(shift, frame.rotation);
  // A mirrored object has a negative scale, which may flip the offset but not the extent: width 2
  // at scale -3 gives half width 3.
  box.halfSize = {size_.x * std::abs(frame.scale.x) * 0.5f,
                  size_.y * std::abs(frame.scale.y) * 0.5f};
  box.angle = frame.rotation;
  out.push_back(box);
}

}  // namespace engine
