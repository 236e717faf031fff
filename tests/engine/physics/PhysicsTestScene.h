#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace physics_test {

using engine::BodyType2D;
using engine::BoxCollider2D;
using engine::CapsuleCollider2D;
using engine::Collider;
using engine::Collision;
using engine::Component;
using engine::GameObject;
using engine::RigidBody2D;
using engine::RigidbodyConstraints2D;
using engine::Vector2;
using engine::Vector3;

// Records every entry its object receives.
struct ContactLog : Component {
  std::vector<Collision> collisions;
  std::vector<Collider*> triggers;
  void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
  void OnTriggerEnter(Collider& c) override { triggers.push_back(&c); }
};

// Moves its object by a fixed amount every physics step, as moving buildings do.
struct StepMover : Component {
  Vector3 perStep;
  void FixedUpdate() override { transform().Translate(perStep); }
};

inline Vector2 Position(const GameObject& o) {
  const Vector3 p = o.transform().position();
  return {p.x, p.y};
}

// An engine with a physics world and builders for the shapes the game uses.
class PhysicsScene : public ::testing::Test {
 protected:
  static constexpr Vector2 CAPSULE_SIZE{0.8f, 1.6f};

  // A roof: a box of the given centre and size with a body of the given type, tagged "Building".
  GameObject& Roof(const std::string& name, Vector2 center, Vector2 size,
                   BodyType2D type = BodyType2D::Kinematic, float friction = 0.8f) {
    GameObject& o = scene.CreateObject(name);
    o.SetTag("Building");
    o.transform().SetPosition({center.x, center.y, 0.0f});
    auto& rb = o.AddComponent<RigidBody2D>();
    rb.SetBodyType(type);
    rb.SetFriction(friction);
    o.AddComponent<BoxCollider2D>().SetSize(size);
    o.AddComponent<ContactLog>();
    return o;
  }

  // The character's shape: a dynamic capsule that does not turn.
  GameObject& Capsule(const std::string& name, Vector2 position, float friction = 0.8f,
                      Vector2 size = CAPSULE_SIZE) {
    GameObject& o = scene.CreateObject(name);
    o.SetTag("Player");
    o.transform().SetPosition({position.x, position.y, 0.0f});
    auto& rb = o.AddComponent<RigidBody2D>();
    rb.SetFriction(friction);
    rb.SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    o.AddComponent<CapsuleCollider2D>().SetSize(size);
    o.AddComponent<ContactLog>();
    return o;
  }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      engine.Tick(0.02f);
    }
  }

  static ContactLog& Log(GameObject& o) { return *o.GetComponent<ContactLog>(); }
  static RigidBody2D& Body(GameObject& o) { return *o.GetComponent<RigidBody2D>(); }

  engine::Engine engine;
  engine::PhysicsWorld physics{engine};
  engine::Scene& scene = engine.scene();
};

}  // namespace physics_test
