#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

namespace detail {
class BodyRecords;
struct BodyRecord;
}  // namespace detail

enum class BodyType2D { Dynamic, Kinematic, Static };

// Bit set of the motions a body may not make.
enum class RigidbodyConstraints2D : unsigned {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};

constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// A 2D physics body for its object and the colliders on it and below it. Dynamic bodies are moved
// by the simulation and write their place to the transform after every step; kinematic and static
// bodies follow their transform. Moving the transform from code teleports the body and wakes what
// rests on it; a dynamic body whose object is a child of a moving object rides along with it.
// Angles are degrees, angular velocity degrees per second.
class RigidBody2D : public Component {
 public:
  static constexpr float DEFAULT_FRICTION = 0.4f;

  BodyType2D bodyType() const { return type_; }
  void SetBodyType(BodyType2D type);

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Mass of a dynamic body in kilograms, whatever the colliders' areas.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Friction of every collider of this body; touching pairs mix as sqrt(a × b).
  float friction() const { return friction_; }
  void SetFriction(float friction);

  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D constraints);

  // A kinematic body that asks for it gets contacts with other kinematic bodies that ask for it
  // (the simulation itself reports none between bodies that are not dynamic).
  bool useFullKinematicContacts() const { return useFullKinematicContacts_; }
  void SetUseFullKinematicContacts(bool use);

  // Whether the body takes part in the physics step now (it is inside the simulation window).
  bool IsSimulated() const;
  // Whether the simulation has let the body rest until something moves, pushes or touches it.
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class detail::BodyRecords;
  bool AcceptFinite(float value, const char* what) const;

  PhysicsWorld* world_ = nullptr;
  detail::BodyRecord* record_ = nullptr;
  BodyType2D type_ = BodyType2D::Dynamic;
  Vector2 velocity_{};
  float angularVelocity_ = 0.0f;
  float gravityScale_ = 1.0f;
  float mass_ = 1.0f;
  float friction_ = DEFAULT_FRICTION;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  bool useFullKinematicContacts_ = false;
};

}  // namespace engine
