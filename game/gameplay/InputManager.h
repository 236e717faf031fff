#pragma once

#include "engine/scene/Component.h"

namespace game {

class Vector2BoolIntGameEvent;

// Turns this frame's touches into the press and release channels the character answers:
//   began  → mouseDownEvent (position, true,  finger id)
//   moved  → mouseDownEvent (position, false, finger id)
//   ended  → mouseUpEvent   (position, true,  finger id)
//   stationary, cancelled → nothing
// in the order of the frame's touch list. A touch over the UI (by the UI's hit test, asked with
// the touch's index in this frame's list) raises nothing, so a button never charges a jump; a
// finger lifted over a button raises no release either, and the charge it began stays on.
// The desktop mouse's left button is one of the engine's touches and takes the same path.
// Keeps no state between frames and works in every game state.
class InputManager : public engine::Component {
 public:
  Vector2BoolIntGameEvent* mouseDownEvent = nullptr;
  Vector2BoolIntGameEvent* mouseUpEvent = nullptr;

  void Update() override;
};

}  // namespace game
