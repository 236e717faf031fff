#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody2D;

// A contact that began in the last physics step, as one of the two colliders sees it. Handed to
// OnCollisionEnter of every active component on that collider's object; valid during the call.
struct Collision {
  Collider* collider = nullptr;      // the other collider, never null
  GameObject* gameObject = nullptr;  // the other collider's object, never null
  RigidBody2D* rigidbody = nullptr;  // the body the other collider belongs to; null if none
  std::string tag;                   // the other object's tag
  Vector2 point;                     // a world point where the two touch
  Vector2 normal;                    // unit normal pointing from the other collider toward this one
};

}  // namespace engine
