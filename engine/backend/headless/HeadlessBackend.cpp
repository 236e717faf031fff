#include "engine/backend/headless/HeadlessBackend.h"

namespace engine {

void HeadlessBackend::Run(Engine& engine, int maxFrames) {
  engine.SetScreenSize(screen_);
  for (int frame = 0; !engine.quitRequested() && (maxFrames <= 0 || frame < maxFrames); ++frame) {
    Step(engine);
  }
}

}  // namespace engine
