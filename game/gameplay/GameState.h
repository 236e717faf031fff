#pragma once

#include <cstdint>

namespace game {

// Where a run stands: the stage laid out behind the start menu, a run in progress, or the
// character down on the ground with the game-over menu open.
enum class GameState : std::int32_t {
  Pending = 0,
  InGame = 1,
  GameOver = 2,
};

}  // namespace game
