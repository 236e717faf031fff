#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule collider that fills its size box: along the longer side a box between two circles
// whose diameter is the shorter side (a vertical capsule when height >= width).
class CapsuleCollider2D : public Collider {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

  void AppendShapes(const ColliderFrame& frame, std::vector<ColliderShape>& out) const override;

 private:
  Vector2 size_{0.5f, 1.0f};
};

}  // namespace engine
