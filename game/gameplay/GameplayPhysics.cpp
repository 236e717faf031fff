#include "game/gameplay/GameplayPhysics.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "game/gameplay/GameStateSO.h"

namespace game {

float GameplayPhysics::BuildingWidth(BuildingColumnType columns) {
  return static_cast<float>(static_cast<int>(columns) + 1);
}

void GameplayPhysics::ApplyToWorld(engine::PhysicsWorld& world) {
  world.SetGravity({0.0f, -GRAVITY});
}

void GameplayPhysics::ApplyToPlayer(engine::RigidBody2D& body, engine::CapsuleCollider2D& capsule) {
  body.SetBodyType(engine::BodyType2D::Dynamic);
  body.SetMass(PLAYER_MASS);
  body.SetFriction(PLAYER_FRICTION);
  body.SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
  capsule.SetSize(PLAYER_CAPSULE_SIZE);
}

void GameplayPhysics::ApplyToBuilding(engine::RigidBody2D& body, engine::BoxCollider2D& box,
                                      float width) {
  body.SetBodyType(engine::BodyType2D::Kinematic);
  body.SetUseFullKinematicContacts(true);
  body.SetFriction(BUILDING_FRICTION);
  box.SetSize({width, BUILDING_HEIGHT});
}

std::optional<float> GameplayPhysics::ChargeSecondsFor(float dx, float dy) {
  if (!(dx > 0.0f) || !(dx > dy)) {
    return std::nullopt;
  }
  // The step integrates speed first, then position: after n steps of length h at launch speed v
  // on each axis, x = n v h and y = n v h - g h² n (n + 1) / 2. Landing at (dx, dy) gives
  // 2 (dx - dy) v² - g dx h v - g dx² = 0.
  const double g = GRAVITY;
  const double h = engine::Time::FIXED_DELTA_TIME;
  const double a = 2.0 * (static_cast<double>(dx) - dy);
  const double b = -g * dx * h;
  const double c = -g * static_cast<double>(dx) * dx;
  const double v = (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
  return static_cast<float>(v / GameStateSO::JUMP_MAGNITUDE);
}

}  // namespace game
