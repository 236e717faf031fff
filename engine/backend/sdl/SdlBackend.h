#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/backend/Backend.h"

namespace engine {

class SdlEventListener;

// A real window: portrait at 9:16, sized to fit the desktop, resizable; its size in pixels is the
// engine's screen size, every frame. Draws with the GPU renderer where there is one, in
// software otherwise (SDL_RENDER_DRIVER=software forces it). Every SDL event goes to the
// registered listeners before the frame's Tick; the window's close button asks the engine to
// quit. The backend is found as the engine's SdlBackend service.
class SdlBackend : public Backend {
 public:
  explicit SdlBackend(std::string title = "Skyleap");
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool Open(Engine& engine) override;
  void Run(Engine& engine, int maxFrames) override;
  Renderer* renderer() override;

  // Listeners are called in the order they were added; they must outlive the backend or be
  // removed first.
  void AddEventListener(SdlEventListener& listener);
  void RemoveEventListener(SdlEventListener& listener);

  // True when drawing in software (no GPU renderer could be made).
  bool software() const;
  // The SDL renderer driver in use ("opengl", "software", …); empty before Open.
  std::string rendererName() const;

 private:
  void PumpEvents(Engine& engine);
  void Frame(Engine& engine, float frameTime);

  std::string title_;
  Engine* engine_ = nullptr;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<SdlEventListener*> listeners_;
};

}  // namespace engine
