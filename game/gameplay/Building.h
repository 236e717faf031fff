#pragma once

#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "game/gameplay/BuildingMotion.h"
#include "game/gameplay/BuildingType.h"

namespace engine {
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace game {

class LevelSO;

// One building of the row: its place in the row, whether it carries the finish flag, its roof
// (from its box collider) and, for movers, a back-and-forth motion (BuildingMotion) advanced every
// physics step by writing the position. A left-right mover that touches another building turns
// round. Out of the simulated stretch a mover waits, switched off, and catches up on the steps it
// missed when it comes back (CatchUp), so that it stands wherever its motion has taken it.
class Building : public engine::Component {
 public:
  static constexpr std::string_view BUILDING_TAG = "Building";
  // The roof: its size and offset are the box's own, not scaled by the object.
  engine::BoxCollider2D* buildingBoxCollider2D = nullptr;
  // Normal after Init; the spawner then picks the movers.
  BuildingType buildingType = BuildingType::Normal;

  bool IsLastBuilding() const { return isLastBuilding; }
  int BuildingIndex() const { return buildingIndex; }

  // The middle of the roof: the object's x, the box's top.
  engine::Vector2 TopPosition() const;
  // The roof's left corner.
  engine::Vector2 TopLeftPosition() const;
  // The box's size and offset; zero without a box.
  engine::Vector2 BoxSize() const;
  engine::Vector2 BoxOffset() const;

  // Places a building handed out by the pool at spawnPosition as number buildingIndex of the
  // level's row, standing still, with the level's motion values. The last one of the row takes
  // the flag onto its roof as a child.
  void Init(const LevelSO& levelSO, int buildingIndex, engine::Vector2 spawnPosition,
            engine::GameObject* flag);

  // The motion as it stands: the position along its axis, the signed speed and the band.
  BuildingMotion Motion() const;
  // Physics steps of motion run since Init.
  int StepsRun() const { return stepsRun; }
  // Where the motion will stand after that many more steps without a touch; nothing moves.
  BuildingMotion MotionAfter(int steps) const;
  // Runs the motion up to `steps` steps since Init by its rule alone (no physics): the steps a
  // mover missed while it was switched off. A touch noted before is taken in the first one.
  void CatchUp(int steps);

  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool isLastBuilding = false;
  int buildingIndex = 0;
  // The centre of the motion band.
  engine::Vector2 spawnPosition;
  // Signed: positive moves right or up.
  float distanceMovedPerSec = 0.0f;
  // Half the band's length.
  float maxMovementDistance = 0.0f;
  // Set by a touch, consumed by the next step.
  bool isTouchedOtherBuilding = false;
  int stepsRun = 0;

  // The view's bottom an up-down roof keeps clear of; none for other buildings.
  float Floor() const;
  float RoofAbove() const { return BoxSize().y * 0.5f + BoxOffset().y; }
};

}  // namespace game
