#pragma once

#include "engine/app/Engine.h"
#include "engine/backend/Backend.h"

namespace engine {

// No window and no display: frames of exactly 1/60 s, a screen size given at start.
class HeadlessBackend : public Backend {
 public:
  static constexpr float FRAME_TIME = 1.0f / 60.0f;

  explicit HeadlessBackend(ScreenSize screen) : screen_(screen) {}

  void Run(Engine& engine, int maxFrames) override;
  // One frame, for callers that drive the loop themselves (the automation console).
  void Step(Engine& engine) { engine.Tick(FRAME_TIME); }

 private:
  ScreenSize screen_;
};

}  // namespace engine
