#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/ColliderShape.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody2D;

namespace detail {
class BodyRecords;
class ContactQueue;
struct ColliderRecord;
}  // namespace detail

// A collision shape on a scene object. It belongs to the RigidBody2D on its object or on the
// nearest ancestor; without one it is a fixed shape that follows its object. Size and offset are
// in the object's unscaled local units and follow its lossy scale. Disabling the component takes
// the shape out of the world at once. A trigger reports entries but does not push.
class Collider : public Component {
 public:
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The body this collider is part of, once a physics step has attached it; null for a fixed
  // shape or while detached.
  RigidBody2D* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Appends this collider's convex pieces, placed by frame, in its body's frame.
  virtual void AppendShapes(const ColliderFrame& frame, std::vector<ColliderShape>& out) const = 0;

 protected:
  // Size, offset or trigger changed: the shape is rebuilt before the next step.
  void ShapeChanged();
  // Accepts a size only when both parts are finite and not negative; logs otherwise.
  bool IsValidSize(Vector2 size) const;

 private:
  friend class PhysicsWorld;
  friend class detail::BodyRecords;
  friend class detail::ContactQueue;
  PhysicsWorld* world_ = nullptr;
  detail::ColliderRecord* record_ = nullptr;
  Vector2 offset_{};
  bool isTrigger_ = false;
  unsigned shapeVersion_ = 0;
};

}  // namespace engine
