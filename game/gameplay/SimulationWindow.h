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
// - buildings run their motion while they stand in the view, with a margin; the others are
//   switched off, and one that comes into that stretch first runs the steps it missed by its
//   motion rule alone (Building::CatchUp), so that every mover keeps moving out of sight and
//   comes into view wherever its motion has taken it. Touches between buildings count only in
//   the stretch, where the physics sees them.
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

  // Physics steps the current row has had: every mover's motion stands that many steps on,
  // counting those a switched-off one has yet to catch up on.
  int RowSteps() const { return rowSteps; }

 private:
  // Moves the run of moving buildings to those whose x lies in [minX, maxX].
  void UpdateMovers(float minX, float maxX);
  void SetMoving(int index, bool moving) const;

  int seenLayout = -1;
  int rowSteps = 0;
  // Buildings [first, last) run their motion.
  int first = 0;
  int last = 0;
};

}  // namespace game
