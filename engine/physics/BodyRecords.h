#pragma once

// Inside the physics layer only (its sources include this; the game never does).

#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include <box2d/box2d.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class RigidBody2D;
class Transform;

namespace detail {

class PhysicsWindow;
struct ColliderRecord;

// What the world knows of one body: a RigidBody2D, or the fixed body of a collider without one.
struct BodyRecord {
  std::uint32_t id = 0;
  RigidBody2D* rigidbody = nullptr;  // null for a collider's own fixed body
  Collider* owner = nullptr;         // that collider
  GameObject* object = nullptr;      // whose transform places the body
  std::vector<ColliderRecord*> colliders;
  b2Body* body = nullptr;  // present while the body takes part in the step
  std::size_t slot = 0;    // place in BodyRecords' list
  bool placed = false;     // known to the window
  // The transform's world pose when it was last copied to or from the body.
  Vector2 syncedPosition;
  float syncedRotation = 0.0f;
  // The body's pose as last set or written back; a change means the simulation moved it.
  b2Vec2 bodyPosition{0.0f, 0.0f};
  float bodyAngle = 0.0f;
  b2Vec2 heldPosition{0.0f, 0.0f};  // frozen axes keep these values through a step
  // The transform's parent and local pose at the last sync: while they stay, a dynamic body that
  // moved was carried by its parent's body (its carrier this step).
  const Transform* syncedParent = nullptr;
  Vector3 syncedLocal;
  float syncedLocalRotation = 0.0f;
  BodyRecord* carrier = nullptr;
  // The window's view of the body: its last known x, its reach around it, which list holds it.
  float x = 0.0f;
  float radius = 0.0f;
  bool wide = false;
  bool inStep = false;  // in the window's list of bodies in the step
  bool inNext = false;  // marked while the window picks the next such list
  bool badPoseLogged = false;
};

struct ColliderRecord {
  std::uint32_t id = 0;
  Collider* collider = nullptr;
  BodyRecord* attached = nullptr;
  std::vector<b2Fixture*> fixtures;
  std::size_t slot = 0;  // place in BodyRecords' list
  // The geometry the fixtures were built from.
  ColliderFrame frame;
  unsigned shapeVersion = 0;
  bool trigger = false;
  float extent = 0.0f;  // farthest reach of the shapes from the body's origin
  bool pending = false;
  bool noAreaLogged = false;
  // The transform's shape version when the collider was last found on its right body: a new
  // parent up the chain changes it.
  std::uint32_t homeShape = 0;
};

// The body and collider records, and the Box2D bodies and fixtures made from them. A collider
// belongs to the nearest RigidBody2D at or above its object, or to a fixed body of its own.
class BodyRecords {
 public:
  BodyRecords(PhysicsWorld& owner, b2World& world, PhysicsWindow& window);
  // Components outlive the world in a scene torn down later: they keep their settings, no links.
  ~BodyRecords();
  BodyRecords(const BodyRecords&) = delete;
  BodyRecords& operator=(const BodyRecords&) = delete;

  // New records join the world at the next step (ProcessPending).
  void AddBody(RigidBody2D& body);
  void AddCollider(Collider& collider);
  void RemoveBody(BodyRecord& r);
  void RemoveCollider(ColliderRecord& cr);
  void ProcessPending();

  // Box2D bodies exist only for bodies in the step; a RigidBody2D keeps its velocities while out.
  void CreateBody(BodyRecord& r);
  void DestroyBody(BodyRecord& r);

  // Rebuilds colliders whose geometry changed; notes those that now belong to another body.
  void CheckColliders(BodyRecord& r);
  // Moves the colliders noted by CheckColliders to their bodies.
  void Rehome();

  static b2BodyType TypeOf(const BodyRecord& r);
  // The set mass replaces Box2D's area-based one; the rotational inertia scales with it.
  static void ApplyMass(BodyRecord& r);
  void LogBadPose(BodyRecord& r);

  // The simulated body, other than the rider's, of the object's own RigidBody2D or of its
  // collider's fixed body.
  BodyRecord* BodyOn(const GameObject& object, const BodyRecord& rider) const;

 private:
  BodyRecord& NewBody(GameObject& object);
  void FreeBody(BodyRecord& r);
  void Place(BodyRecord& r);
  void MakePending(ColliderRecord& cr);
  BodyRecord* NearestBody(const Collider& c) const;
  void Attach(ColliderRecord& cr);
  void Detach(ColliderRecord& cr);
  ColliderFrame FrameOf(const BodyRecord& r, const Collider& c) const;
  void BuildFixtures(BodyRecord& r, ColliderRecord& cr);
  static void DestroyFixtures(ColliderRecord& cr);
  void ShapesChanged(BodyRecord& r);

  PhysicsWorld& owner_;
  b2World& world_;
  PhysicsWindow& window_;
  std::uint32_t nextId_ = 1;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> spareBodies_;
  std::vector<std::unique_ptr<ColliderRecord>> spareColliders_;
  std::vector<BodyRecord*> pendingBodies_;
  std::vector<ColliderRecord*> pendingColliders_;
  std::vector<ColliderRecord*> rehome_;
  std::vector<Collider*> found_;
  std::vector<ColliderShape> shapes_;
};

// Wakes the body and whatever touches it: Box2D wakes nothing when a body is teleported.
void Wake(BodyRecord& r);
// Wakes what touches the body, but the riders carried by `carrying` this step (they moved with
// it, and waking them every step would keep them from ever sleeping).
void WakeTouching(BodyRecord& r, const BodyRecord* carrying = nullptr);

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

inline b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}

inline Vector2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

inline BodyRecord* RecordOf(b2Body* body) {
  return reinterpret_cast<BodyRecord*>(body->GetUserData().pointer);
}

inline ColliderRecord* RecordOf(b2Fixture* fixture) {
  return reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
}

struct Pose {
  Vector2 position;
  float rotation = 0.0f;
  bool finite = true;
};

// The transform's world pose; reading it brings the world placement up to date, so that a later
// move shows in the transform's versions.
Pose ReadPose(const Transform& t);

// Notes the transform's parent and local pose (see BodyRecord::syncedParent).
void NoteLocal(BodyRecord& r);

// The box around the body's fixtures where they stand in the simulation.
b2AABB BoxOf(const b2Body& body);

}  // namespace detail
}  // namespace engine
