#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class Engine;
}

namespace game {

// The main camera's view in world units (height 2 × orthographic size, width from the screen's
// aspect, multiplied first) and the camera's position.
struct ViewSize {
  float height = 0.0f;
  float width = 0.0f;
  engine::Vector2 cameraPosition;

  // None, with a warning naming who asked, without a main camera or with a screen of zero width
  // or height, where the width would be infinite or not a number.
  static std::optional<ViewSize> Of(engine::Engine& engine, std::string_view who);
};

}  // namespace game
