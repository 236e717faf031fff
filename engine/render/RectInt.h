#pragma once

namespace engine {

// A rectangle of texture pixels: x to the right, y down from the image's top row, as image files
// store them.
struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace engine
