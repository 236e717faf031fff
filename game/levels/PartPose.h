#pragma once

#include "engine/math/Vector2.h"

namespace game {

// One character part in a key pose: a turn about the part's pivot (degrees, counter-clockwise)
// and a move from its resting place (world units, y up).
struct PartPose {
  float rotation = 0.0f;
  engine::Vector2 move;
};

}  // namespace game
