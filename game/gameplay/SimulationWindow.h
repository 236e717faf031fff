#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace game {

class BuildingSpawner;

// Keeps the work of every physics step to the stretch of the row around the character, so that a
// long stage costs what a short one costs:
// - bodies take part in the physics step from the left edge of the main camera's view to the
//   farther of its right edge and the farthest roof a jump can reach (reachDistance ahead of the
//   followed object), with a margin on both sides;
// - buildings run their motion while they stand in the view, with a margin; the others wait
//   where they are, out of sight, until the view reaches them.
// Without a main camera the view is the followed object's position.
class SimulationWindow : public engine::Component {
 public:
  // A full charge on flat roofs carries 2 (2 s × 15)² / GameplayPhysics::GRAVITY = 25.7 units.
  static constexpr float DEFAULT_REACH = 3.0f;

  engine::Transform* followTransform = nullptr;
  BuildingSpawner* buildingSpawner = nullptr;
  float reachDistance = DEFAULT_REACH;
  // Past the widest building's half width, so that whatever shows of a building is simulated.
  float margin = 3.0f;

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  // Moves the run of moving buildings to those whose x lies in [minX, maxX].
  void UpdateMovers(float minX, float maxX);
  void SetMoving(int index, bool moving) const;

  int seenLayout = -1;
  // Buildings [first, last) run their motion.
  int first = 0;
  int last = 0;
};

}  // namespace game
