#pragma once

// Engine-internal: only engine source files include this (it brings in SDL).
#include <SDL.h>

namespace engine {

// Receives every SDL event the window backend pumps, before the frame's Tick.
class SdlEventListener {
 public:
  virtual ~SdlEventListener() = default;
  virtual void OnSdlEvent(const SDL_Event& event) = 0;
};

}  // namespace engine
