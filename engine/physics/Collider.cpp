/*
 * Ties a collider component to the physics world and tracks changes to its shape. Enabling
 * registers it with the world the engine provides, and disabling removes it. Setters leave the
 * simulation alone: they raise a version number, which the world compares with the one it last
 * built from.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Collider::SetOffset(Vector2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Log::Warning("Ignored non-finite collider offset on " + gameObject().name());
    return;
  }
  offset_ = offset;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  ShapeChanged();
}

RigidBody2D* Collider::attachedRigidbody() const {
  return world_ != nullptr ? world_->AttachedRigidbody(*this) : nullptr;
}

void Collider::OnEnable() {
  world_ = engine().Find<PhysicsWorld>();
  if (world_ == nullptr) {
    Log::Warning("Physics component without a physics world: " + gameObject().name());
    return;
  }
  world_->AddCollider(*this);
}

void Collider::OnDisable() {
  // Null when enabling found no world, or when the world went first and its destructor cut the
  // link.
  if (world_ != nullptr) {
    world_->RemoveCollider(*this);
    world_ = nullptr;
  }
}

void Collider::OnDestroy() {
  // Entries already queued for this collider must not reach anyone once it is gone.
  if (PhysicsWorld* world = engine().Find<PhysicsWorld>()) {
    // The world comes from the engine because OnDisable clears world_ while entries may still be
    // queued.
    world->ForgetCollider(*this);
  }
}

void Collider::ShapeChanged() {
  // Only a difference from the recorded version matters, so several changes between steps cost one
  // rebuild.
  ++shapeVersion_;
}

bool Collider::IsValidSize(Vector2 size) const {
  // Zero passes: such a collider stays registered, but the world builds no fixtures for it.
  if (std::isfinite(size.x) && std::isfinite(size.y) && size.x >= 0.0f && size.y >= 0.0f) {
    return true;
  }
  Log::Warning("Ignored collider size that is negative or not finite on " + gameObject().name());
  return false;
}

}  // namespace engine
