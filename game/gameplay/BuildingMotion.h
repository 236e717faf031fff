#pragma once

#include <limits>

#include "game/gameplay/BuildingType.h"

namespace game {

// The back-and-forth of a moving building, one physics step at a time: the one rule that the
// row's buildings move by and that the bot's planner predicts them with. Position and speed are
// along the mover's axis (x for LeftRight, y for UpDown); the speed is signed, positive to the
// right or up.
struct BuildingMotion {
  // No lowest roof height: an up-down mover is free to sink to the bottom of its band.
  static constexpr float NO_FLOOR = -std::numeric_limits<float>::infinity();

  float position = 0.0f;
  float speed = 0.0f;
  // The ends of the band.
  float bandMin = 0.0f;
  float bandMax = 0.0f;

  // The motion after a step of dt seconds for a building of that type (a Normal one stands
  // still). A left-right mover turns round if it touched another building since the last step,
  // or else if it stands at an end of its band, and then moves. An up-down mover moves, then turns
  // round at an end of its band, and heads up whenever its roof (roofAbove over the position) is
  // at or below `floor`.
  BuildingMotion Next(BuildingType type, float dt, bool touched, float roofAbove = 0.0f,
                      float floor = NO_FLOOR) const;
  // The motion after `steps` steps of Next, the first one with `touched` and the others without
  // a touch: the catch-up of a mover that was out of the simulated stretch. It costs a few swings
  // of the mover at most, however many steps it covers.
  BuildingMotion After(BuildingType type, float dt, int steps, bool touched = false,
                       float roofAbove = 0.0f, float floor = NO_FLOOR) const;
};

}  // namespace game
