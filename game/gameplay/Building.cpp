/*
 * Places a building and moves it by whole fixed steps. Init sets the starting state, Motion packs
 * the current position, speed and range into a BuildingMotion, and CatchUp lets that compute the
 * missed steps and writes position and speed back. FixedUpdate is CatchUp by one step, so a
 * building stepped regularly and one brought up to date later share the same path. MotionAfter
 * runs the same calculation without changing the building.
 */
#include "game/gameplay/Building.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/BuildingMotion.h"
#include "game/levels/LevelSO.h"

namespace game {
namespace {

// A roof this close above the bottom of the view turns an up-down mover upward.
constexpr float kScreenBottomMargin = 0.5f;

}  // namespace

// Without a collider, size and offset are zero and the roof falls on the transform's own position.
engine::Vector2 Building::BoxSize() const {
  return buildingBoxCollider2D != nullptr ? buildingBoxCollider2D->size() : engine::Vector2{};
}

engine::Vector2 Building::BoxOffset() const {
  return buildingBoxCollider2D != nullptr ? buildingBoxCollider2D->offset() : engine::Vector2{};
}

engine::Vector2 Building::TopPosition() const {
  const engine::Vector3 p = transform().position();
  return {p.x, p.y + BoxSize().y * 0.5f + BoxOffset().y};
}

engine::Vector2 Building::TopLeftPosition() const {
  const engine::Vector3 p = transform().position();
  return {p.x - BoxSize().x * 0.5f + BoxOffset().x, p.y + BoxSize().y * 0.5f + BoxOffset().y};
}

void Building::Init(const LevelSO& levelSO, int index, engine::Vector2 position,
                    engine::GameObject* flag) {
  buildingIndex = index;
  spawnPosition = position;
  transform().SetPosition({position.x, position.y, 0.0f});
  // The character rides the roof it stands on and the last roof carries the flag: with room
  // for both, a landing in play allocates nothing.
  transform().ReserveChildren(2);
  distanceMovedPerSec = levelSO.distanceMovedPerSec;
  maxMovementDistance = levelSO.maxMovementDistance;
  // Init resets the type, so a moving type has to be set after this call.
  buildingType = BuildingType::Normal;
  // Indices count from 0: of 10 buildings, index 9 is the last. The flag's place is computed from
  // the position set above.
  if (index + 1 == levelSO.numberOfBuildings) {
    isLastBuilding = true;
    if (flag != nullptr) {
      const engine::Vector2 top = TopPosition();
      flag->transform().SetPosition({top.x, top.y, 0.0f});
      flag->transform().SetParent(&transform(), true);
    }
  } else {
    isLastBuilding = false;
  }
  isTouchedOtherBuilding = false;
  stepsRun = 0;
}

// The range is centred on the spawn point, not on the current position: spawn 4 with a maximum
// distance of 1.5 gives 2.5 to 5.5.
BuildingMotion Building::Motion() const {
  const bool alongX = buildingType == BuildingType::LeftRight;
  const engine::Vector3 p = transform().position();
  const float spawn = alongX ? spawnPosition.x : spawnPosition.y;
  return {alongX ? p.x : p.y, distanceMovedPerSec, spawn - maxMovementDistance,
          spawn + maxMovementDistance};
}

float Building::Floor() const {
  const engine::Camera* camera =
      buildingType == BuildingType::UpDown ? engine::Camera::main(engine()) : nullptr;
  // The camera never moves in y: the floor of the steps a mover missed is the one it has now.
  return camera != nullptr ? camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).y + kScreenBottomMargin
                           : BuildingMotion::NO_FLOOR;
}

BuildingMotion Building::MotionAfter(int steps) const {
  return Motion().After(buildingType, time().fixedDeltaTime(), steps, false, RoofAbove(), Floor());
}

// Takes the total number of steps since Init, not an increment: with 10 run, CatchUp(13) runs 3,
// and a repeated CatchUp(13) does nothing.
void Building::CatchUp(int steps) {
  const int missed = steps - stepsRun;
  if (missed <= 0) {
    return;
  }
  // Counted for a Normal building too, so one that is given a moving type later does not owe the
  // steps it stood still.
  stepsRun = steps;
  if (buildingType == BuildingType::Normal) {
    return;
  }
  const BuildingMotion next = Motion().After(buildingType, time().fixedDeltaTime(), missed,
                                             isTouchedOtherBuilding, RoofAbove(), Floor());
  // A touch counts for one batch of steps only.
  isTouchedOtherBuilding = false;
  distanceMovedPerSec = next.speed;
  engine::Vector3 p = transform().position();
  (buildingType == BuildingType::LeftRight ? p.x : p.y) = next.position;
  transform().SetPosition(p);
}

void Building::FixedUpdate() {
  CatchUp(stepsRun + 1);
}

// Just records the touch; it takes effect in the next CatchUp that has steps to run.
void Building::OnCollisionEnter(const engine::Collision& collision) {
  if (buildingType == BuildingType::LeftRight && collision.tag == BUILDING_TAG) {
    isTouchedOtherBuilding = true;
  }
}

}  // namespace game
