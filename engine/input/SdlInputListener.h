#pragma once

// Engine-internal: brings in SDL.
#include "engine/backend/sdl/SdlEventListener.h"
#include "engine/input/SdlInputTranslator.h"

namespace engine {

// The window backend's view of the input service: every SDL event goes to the translator.
class SdlInputListener : public SdlEventListener {
 public:
  SdlInputListener(Engine& engine, Input& input) : translator_(engine, input) {}

  void OnSdlEvent(const SDL_Event& event) override;

 private:
  SdlInputTranslator translator_;
};

}  // namespace engine
