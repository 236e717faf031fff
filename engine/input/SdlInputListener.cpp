/*
 * Passes events on unfiltered; the translator decides which ones reach the queue.
 */
#include "engine/input/SdlInputListener.h"

namespace engine {

void SdlInputListener::OnSdlEvent(const SDL_Event& event) {
  translator_.Translate(event);
}

}  // namespace engine
