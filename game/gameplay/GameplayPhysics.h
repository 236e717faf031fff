#pragma once

#include <optional>

#include "engine/math/Vector2.h"
#include "game/levels/BuildingColumnType.h"

namespace engine {
class BoxCollider2D;
class CapsuleCollider2D;
class PhysicsWorld;
class RigidBody2D;
}  // namespace engine

namespace game {

// How a jump feels: the world's gravity, the character's body and capsule, the buildings' boxes
// and the friction between them. The scene applies these; the bot and the tests read them.
//
// A jump leaves at 45° with c × 15 units per second on each axis (c the charge, 0.3 to 2 s), so on
// flat ground it carries 2 (15c)² / g = 450 c² / g units. With g = 70 that is 6.4 c²: a charge of
// about 0.8 to 1 s lands on the next roof over the authored gaps (1.5 to 4 units plus up to 2
// at random, between roofs 1 to 4 units wide), and a full 2 s carries 25.7 units, three or four
// buildings on. The highest jump (c = 2) rises 6.4 units, above the tallest step between roofs.
// With friction 0.8 the landing's impact takes most of the speed: the character slides a few
// hundredths of a unit and stands still 0.05 to 0.1 s after touching down.
struct GameplayPhysics {
  static constexpr float GRAVITY = 70.0f;
  static constexpr float PLAYER_MASS = 1.0f;
  static constexpr float PLAYER_FRICTION = 0.8f;
  static constexpr float BUILDING_FRICTION = 0.8f;
  // The character's capsule, its feet at the bottom of the box.
  static constexpr engine::Vector2 PLAYER_CAPSULE_SIZE{0.6f, 1.1f};
  // The score trigger's box on a child of the character: as wide as the capsule and reaching a
  // little below the feet. It meets a roof one step after the capsule lands (the capsule's
  // landing is found by the continuous collision, the trigger's overlap at the next step), well
  // before the slide can end.
  static constexpr engine::Vector2 SCORE_TRIGGER_SIZE{0.6f, 1.2f};
  static constexpr engine::Vector2 SCORE_TRIGGER_OFFSET{0.0f, -0.05f};
  // Buildings are one world unit wide per tile column and this tall, with a flat roof on top; the
  // box is centred on the building's position.
  static constexpr float BUILDING_HEIGHT = 14.0f;

  static float BuildingWidth(BuildingColumnType columns);

  // The world's gravity: GRAVITY downward.
  static void ApplyToWorld(engine::PhysicsWorld& world);
  // The character: a dynamic body that does not turn, with its mass and friction and capsule.
  static void ApplyToPlayer(engine::RigidBody2D& body, engine::CapsuleCollider2D& capsule);
  // A building: a kinematic body moved by its position that reports touching other buildings,
  // with a box of that width (BuildingWidth of its columns) and BUILDING_HEIGHT.
  static void ApplyToBuilding(engine::RigidBody2D& body, engine::BoxCollider2D& box, float width);

  // The charge in seconds whose jump comes down at dx units to the right and dy units higher than
  // it left (the height of the target roof over the one left), as the fixed physics step flies
  // it; none when no 45° jump gets there (dx not positive, or the target at or above the 45°
  // line). The result may lie outside the charge range; the caller clamps or gives up.
  static std::optional<float> ChargeSecondsFor(float dx, float dy);
};

}  // namespace game
