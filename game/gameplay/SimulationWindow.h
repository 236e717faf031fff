#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace game {

class BuildingSpawner;

// Keeps the work of every physics step to the stretch of the row around the character, so that a
// long stage costs what a short one costs: only bodies within [x - behindDistance,
// x + aheadDistance] of the followed object take part in the physics step, and only the buildings
// whose spawn position lies there run their motion; the others wait where they are until the
// stretch reaches them. The stretch must reach past the widest view the camera shows.
class SimulationWindow : public engine::Component {
 public:
  engine::Transform* followTransform = nullptr;
  BuildingSpawner* buildingSpawner = nullptr;
  float behindDistance = 20.0f;
  float aheadDistance = 45.0f;

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void SetMoving(int index, bool moving) const;

  int seenLayout = -1;
  // Buildings [first, last) run their motion.
  int first = 0;
  int last = 0;
};

}  // namespace game
