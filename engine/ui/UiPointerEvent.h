#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A touch as a widget sees it: the finger and where it is, in screen pixels (origin
// bottom-left) and in canvas units.
struct UiPointerEvent {
  int fingerId = 0;
  Vector2 screenPosition;
  Vector2 canvasPosition;
};

}  // namespace engine
