#pragma once

namespace engine {

// A rectangle of screen pixels in the engine's screen convention: origin at the bottom-left
// corner of the screen, x to the right, y up; (x, y) is the rectangle's bottom-left corner.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  constexpr bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
