#pragma once

#include <cstdint>

namespace game {

// What the character is doing.
enum class PlayerState : std::int32_t {
  Idle = 0,         // standing on a roof; a press may start a charge
  PrepareJump = 1,  // the press is held; the jump is charging
  Jump = 2,         // in the air after a release
  Slide = 3,        // landed on a roof and still moving
  Die = 4,          // touched the ground
};

}  // namespace game
