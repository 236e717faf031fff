#pragma once

namespace engine {

// The keys the game and the UI listen to. The phone's back key reports Escape.
enum class KeyCode { Escape, LeftArrow, Backspace, Return };

}  // namespace engine
