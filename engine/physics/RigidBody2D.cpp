/*
 * Keeps a body's settings and motion in fields and forwards changes to the physics world while the
 * component is attached to one. OnEnable looks the world up and OnDisable drops it, so a null
 * world_ means the fields alone hold the state. A setter that notifies the world stores its value
 * first, because the call passes only the body. Velocities are read live from the world while
 * attached and from the fields otherwise.
 */
#include "engine/physics/RigidBody2D.h"

#include <cmath>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Callers run this before any sign check, because NaN compares false with everything and would
// slip past a test such as mass <= 0.
bool RigidBody2D::AcceptFinite(float value, const char* what) const {
  if (std::isfinite(value)) {
    return true;
  }
  Log::Warning(std::string("Ignored non-finite ") + what + " on " + gameObject().name());
  return false;
}

void RigidBody2D::SetBodyType(BodyType2D type) {
  type_ = type;
  if (world_ != nullptr) {
    world_->BodySettingsChanged(*this);
  }
}

Vector2 RigidBody2D::velocity() const {
  return world_ != nullptr ? world_->LiveVelocity(*this) : velocity_;
}

void RigidBody2D::SetVelocity(Vector2 velocity) {
  if (!AcceptFinite(velocity.x, "velocity") || !AcceptFinite(velocity.y, "velocity")) {
    return;
  }
  velocity_ = velocity;
  if (world_ != nullptr) {
    // While attached, the stored spin can lag behind the simulation, so the live value is copied
    // in before the world is told; otherwise setting the velocity could bring back an old spin.
    angularVelocity_ = world_->LiveAngularVelocity(*this);
    world_->BodyVelocityChanged(*this);
  }
}

float RigidBody2D::angularVelocity() const {
  return world_ != nullptr ? world_->LiveAngularVelocity(*this) : angularVelocity_;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!AcceptFinite(degreesPerSecond, "angular velocity")) {
    return;
  }
  angularVelocity_ = degreesPerSecond;
  if (world_ != nullptr) {
    velocity_ = world_->LiveVelocity(*this);
    world_->BodyVelocityChanged(*this);
  }
}

void RigidBody2D::SetGravityScale(float scale) {
  if (!AcceptFinite(scale, "gravity scale")) {
    return;
  }
  gravityScale_ = scale;
  if (world_ != nullptr) {
    world_->BodySettingsChanged(*this);
  }
}

void RigidBody2D::SetMass(float mass) {
  if (!AcceptFinite(mass, "mass")) {
    return;
  }
  if (mass <= 0.0f) {
    Log::Warning("Ignored mass that is not positive on " + gameObject().name());
    return;
  }
  mass_ = mass;
  if (world_ != nullptr) {
    world_->BodySettingsChanged(*this);
  }
}

void RigidBody2D::SetFriction(float friction) {
  if (!AcceptFinite(friction, "friction")) {
    return;
  }
  // Zero is accepted here, unlike for mass. A negative value paired with a positive one would make
  // sqrt(a × b) NaN.
  if (friction < 0.0f) {
    Log::Warning("Ignored negative friction on " + gameObject().name());
    return;
  }
  friction_ = friction;
  if (world_ != nullptr) {
    world_->BodySettingsChanged(*this);
  }
}

void RigidBody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  constraints_ = constraints;
  if (world_ != nullptr) {
    world_->BodySettingsChanged(*this);
  }
}

void RigidBody2D::SetUseFullKinematicContacts(bool use) {
  useFullKinematicContacts_ = use;
}

bool RigidBody2D::IsSimulated() const {
  return world_ != nullptr && world_->IsSimulated(*this);
}

bool RigidBody2D::IsSleeping() const {
  return world_ != nullptr && world_->IsSleeping(*this);
}

void RigidBody2D::OnEnable() {
  world_ = engine().Find<PhysicsWorld>();
  // The lookup happens only here, so a world created later is not picked up until the component is
  // enabled again.
  if (world_ == nullptr) {
    Log::Warning("Physics component without a physics world: " + gameObject().name());
    return;
  }
  world_->AddBody(*this);
}

void RigidBody2D::OnDisable() {
  if (world_ != nullptr) {
    world_->RemoveBody(*this);
    world_ = nullptr;
  }
}

}  // namespace engine
