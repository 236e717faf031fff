#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Where a finger is in its life during one frame.
//   Began       it went down this frame
//   Moved       it was down before and moved this frame
//   Stationary  it was down before and did not move
//   Ended       it was lifted this frame (reported once, then gone)
//   Canceled    the system took it away this frame (no lift; reported once, then gone)
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the desktop mouse's left button) as seen in one frame.
struct Touch {
  // Stays the same from down to up; a freed id may be handed to a later finger.
  int fingerId = 0;
  // Screen pixels, origin at the bottom-left corner, x to the right, y up.
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
