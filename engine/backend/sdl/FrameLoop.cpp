/*
 * Calls the frame callback until it returns false, giving each call after the first the measured
 * length of the previous pass, and without vsync sleeps out the rest of 16 ms.
 */
#include "engine/backend/sdl/FrameLoop.h"

#include <algorithm>

#include <SDL.h>

namespace engine {
namespace {

constexpr Uint32 kTargetFrameMs = 16;

}  // namespace

void FrameLoop::Run(std::function<bool(float frameTime)> frame, bool vsync) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  float frameTime = 1.0f / 60.0f;
  while (true) {
    const Uint32 started = SDL_GetTicks();
    if (!frame(frameTime)) {
      return;
    }
    if (!vsync) {
      // A frame that took 5 ms sleeps 11 more; the unsigned difference stays right when the tick
      // counter wraps.
      const Uint32 spent = SDL_GetTicks() - started;
      if (spent < kTargetFrameMs) {
        SDL_Delay(kTargetFrameMs - spent);
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    frameTime =
        std::min(static_cast<float>(static_cast<double>(now - last) / frequency), MAX_FRAME_TIME);
    last = now;
  }
}

}  // namespace engine
