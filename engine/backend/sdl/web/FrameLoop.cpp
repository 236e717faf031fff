/*
 * Hands the frame callback to the browser's main loop, which calls Step with one static record
 * until the callback returns false and Step cancels the loop.
 */
#include "engine/backend/sdl/FrameLoop.h"

#include <algorithm>
#include <utility>

#include <emscripten.h>

namespace engine {
namespace {

struct BrowserFrames {
  std::function<bool(float)> frame;
  double lastMs = 0.0;
};

void Step(void* arg) {
  auto& frames = *static_cast<BrowserFrames*>(arg);
  const double now = emscripten_get_now();
  const float frameTime =
      frames.lastMs == 0.0
          ? 1.0f / 60.0f
          : std::min(static_cast<float>((now - frames.lastMs) / 1000.0), FrameLoop::MAX_FRAME_TIME);
  frames.lastMs = now;
  if (!frames.frame(frameTime)) {
    emscripten_cancel_main_loop();
  }
}

}  // namespace

void FrameLoop::Run(std::function<bool(float frameTime)> frame, bool /*vsync*/) {
  // The browser paces the frames itself (requestAnimationFrame).
  static BrowserFrames frames;
  frames.frame = std::move(frame);
  frames.lastMs = 0.0;
  // The final 1 keeps this call from ever returning to Run.
  emscripten_set_main_loop_arg(Step, &frames, 0, 1);
}

}  // namespace engine
