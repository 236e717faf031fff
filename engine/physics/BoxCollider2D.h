#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box collider: size (width, height) centred on the offset, in the object's local units.
class BoxCollider2D : public Collider {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

  void AppendShapes(const ColliderFrame& frame, std::vector<ColliderShape>& out) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
