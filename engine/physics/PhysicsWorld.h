#pragma once

#include <memory>

#include "engine/app/EngineSystem.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider;
class Engine;
class RigidBody2D;

// The engine's 2D physics. Each fixed step, after the components' FixedUpdate: transforms moved by
// code are copied to their bodies, the world steps, dynamic bodies are copied back to their
// transforms, and the contacts and trigger entries that began are delivered, once per collider
// pair, to the active components of both colliders' objects.
// Create it right after its Engine, which then finds it with Find<PhysicsWorld>(), and destroy it
// before the Engine. Physics components that become active with no world log a warning and stay
// out of the simulation.
class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);

  // Only bodies whose extent along x meets [minX, maxX] take part in the step, so a long row costs
  // what the stretch near the camera costs; the others keep their state and return when the
  // window reaches them. The place of a body moved by code while outside is read again in a round
  // of a few bodies per step, and at once if the window jumps to a place that does not overlap
  // the last one. Without a window every body takes part.
  void SetSimulationWindow(float minX, float maxX);
  void ClearSimulationWindow();
  // Bodies in the step now (the colliders without a RigidBody2D count as one fixed body each).
  int simulatedBodyCount() const;

  SystemOrder order() const override { return SystemOrder::Physics; }
  void PhysicsStep(Engine& engine, float step) override;

 private:
  friend class Collider;
  friend class RigidBody2D;
  struct Impl;

  void AddBody(RigidBody2D& body);
  void RemoveBody(RigidBody2D& body);
  void BodySettingsChanged(RigidBody2D& body);
  void BodyVelocityChanged(RigidBody2D& body);
  Vector2 LiveVelocity(const RigidBody2D& body) const;
  float LiveAngularVelocity(const RigidBody2D& body) const;
  bool IsSimulated(const RigidBody2D& body) const;
  bool IsSleeping(const RigidBody2D& body) const;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ForgetCollider(Collider& collider);
  RigidBody2D* AttachedRigidbody(const Collider& collider) const;

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
