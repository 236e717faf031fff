#pragma once

#include <cstdint>

namespace game {

// How a building of the row moves.
enum class BuildingType : std::int32_t {
  Normal = 0,     // stands still
  LeftRight = 1,  // back and forth along x
  UpDown = 2,     // back and forth along y
};

}  // namespace game
