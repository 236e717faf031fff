#pragma once

#include <functional>

namespace engine {

// Who calls the frames. Natively a loop here, paced by the display's vertical sync or, without
// it, by a timer at about 60 frames a second; in the browser the browser calls each frame when
// it is about to draw one, and Run never returns (the objects the frames use must be alive
// for as long as the page is: main's locals are).
class FrameLoop {
 public:
  // A long stall (a dragged window, a tab in the background) must not become one giant step
  // of game time.
  static constexpr float MAX_FRAME_TIME = 0.1f;

  // Calls frame with the seconds of game time it covers (1/60 s for the first) until it
  // returns false.
  static void Run(std::function<bool(float frameTime)> frame, bool vsync);
};

}  // namespace engine
