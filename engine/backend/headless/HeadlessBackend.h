#pragma once

#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/backend/Backend.h"

namespace engine {

class SdlRenderer;

// No window and no display: frames of exactly 1/60 s, a screen size given at start, drawing in
// software into an off-screen surface of the screen's size (so screenshots work anywhere). SDL's
// video and audio drivers are set to "dummy" so that nothing opens a display or a sound device.
class HeadlessBackend : public Backend {
 public:
  static constexpr float FRAME_TIME = 1.0f / 60.0f;

  explicit HeadlessBackend(ScreenSize screen);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  bool Open(Engine& engine) override;
  void Run(Engine& engine, int maxFrames) override;
  // One frame, for callers that drive the loop themselves (the automation console, tests).
  void Step(Engine& engine);
  Renderer* renderer() override;

  // The current frame as drawn (the off-screen surface keeps it): a PNG file at path.
  bool SaveScreenshot(const std::string& path);
  // A new screen size: a new off-screen surface, and the engine's screen follows.
  void SetScreenSize(Engine& engine, ScreenSize screen);
  ScreenSize screen() const { return screen_; }

 private:
  bool CreateTarget();
  void ReleaseTarget();

  ScreenSize screen_;
  Engine* engine_ = nullptr;
  struct Target;
  std::unique_ptr<Target> target_;
};

}  // namespace engine
