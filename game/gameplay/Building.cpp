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
  buildingType = BuildingType::Normal;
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
}

void Building::FixedUpdate() {
  if (buildingType == BuildingType::Normal) {
    return;
  }
  const bool alongX = buildingType == BuildingType::LeftRight;
  engine::Vector3 p = transform().position();
  float& axis = alongX ? p.x : p.y;
  const float spawn = alongX ? spawnPosition.x : spawnPosition.y;
  // An up-down roof never sinks to the bottom of the view.
  float floor = BuildingMotion::NO_FLOOR;
  const engine::Camera* camera = alongX ? nullptr : engine::Camera::main(engine());
  if (camera != nullptr) {
    floor = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).y + kScreenBottomMargin;
  }
  const BuildingMotion motion{axis, distanceMovedPerSec, spawn - maxMovementDistance,
                              spawn + maxMovementDistance};
  const BuildingMotion next =
      motion.Next(buildingType, time().fixedDeltaTime(), isTouchedOtherBuilding,
                  BoxSize().y * 0.5f + BoxOffset().y, floor);
  isTouchedOtherBuilding = false;
  axis = next.position;
  distanceMovedPerSec = next.speed;
  transform().SetPosition(p);
}

void Building::OnCollisionEnter(const engine::Collision& collision) {
  if (buildingType == BuildingType::LeftRight && collision.tag == BUILDING_TAG) {
    isTouchedOtherBuilding = true;
  }
}

}  // namespace game
