/*
 * Runs the engine without a display, drawing in software to a surface in memory. Open prepares SDL
 * and publishes the backend and its renderer as services; Step then ticks the engine, saves a
 * requested screenshot and flushes the draws. The target is replaced whenever the screen size is
 * set on the opened engine, so a renderer pointer must not be kept across that.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

struct HeadlessBackend::Target {
  SDL_Surface* surface = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  // The renderer draws into the surface, so it must go before the surface is freed.
  ~Target() {
    renderer.reset();
    SDL_FreeSurface(surface);
  }
};

HeadlessBackend::HeadlessBackend(ScreenSize screen) : screen_(screen) {}

HeadlessBackend::~HeadlessBackend() {
  if (engine_ != nullptr) {
    // Withdraws a service only if it is still ours; another backend may have replaced it since.
    // The target is still alive here, so the pointers can be compared.
    if (engine_->Find<Renderer>() == renderer()) {
      engine_->Provide<Renderer>(nullptr);
    }
    if (engine_->Find<Backend>() == this) {
      engine_->Provide<Backend>(nullptr);
    }
  }
}

bool HeadlessBackend::Open(Engine& engine) {
  if (engine_ == &engine && target_ != nullptr) {
    return true;
  }
  // Whatever part of SDL starts later (audio, events) must never reach for a display or a
  // sound card in a headless run.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The last argument overwrites a value already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  engine_ = &engine;
  // A zero or negative side becomes 1, so 0 x 600 opens as 1 x 600.
  screen_ = {std::max(1, screen_.width), std::max(1, screen_.height)};
  engine.SetScreenSize(screen_);
  engine.Provide<Backend>(this);
  if (!CreateTarget()) {
    return false;
  }
  return true;
}

bool HeadlessBackend::CreateTarget() {
  // The old target goes first, so after a failure renderer() is null and the engine finds none of
  // ours.
  ReleaseTarget();
  auto target = std::make_unique<Target>();
  target->surface = SDL_CreateRGBSurfaceWithFormat(0, screen_.width, screen_.height, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
  if (target->surface == nullptr) {
    Log::Error(std::string("Unable to create the off-screen surface: ") + SDL_GetError());
    return false;
  }
  SDL_Renderer* native = SDL_CreateSoftwareRenderer(target->surface);
  if (native == nullptr) {
    Log::Error(std::string("Unable to create the off-screen renderer: ") + SDL_GetError());
    // Leaving early destroys the local target, which frees the surface.
    return false;
  }
  target->renderer = std::make_unique<SdlRenderer>(native);
  target_ = std::move(target);
  engine_->Provide<Renderer>(target_->renderer.get());
  return true;
}

void HeadlessBackend::ReleaseTarget() {
  // The engine must lose the pointer before the renderer it points to is destroyed.
  if (target_ != nullptr && engine_ != nullptr && engine_->Find<Renderer>() == renderer()) {
    engine_->Provide<Renderer>(nullptr);
  }
  target_.reset();
}

Renderer* HeadlessBackend::renderer() {
  return target_ != nullptr ? target_->renderer.get() : nullptr;
}

void HeadlessBackend::SetScreenSize(Engine& engine, ScreenSize screen) {
  screen_ = {std::max(1, screen.width), std::max(1, screen.height)};
  engine.SetScreenSize(screen_);
  // Before Open there is no target to replace: the size is only kept for Open to use.
  if (engine_ == &engine) {
    CreateTarget();
  }
}

void HeadlessBackend::Run(Engine& engine, int maxFrames) {
  if (!Open(engine)) {
    return;
  }
  // With maxFrames 0 or less only a quit request ends the loop; with 3, frames 0, 1 and 2 run.
  for (int frame = 0; !engine.quitRequested() && (maxFrames <= 0 || frame < maxFrames); ++frame) {
    Step(engine);
  }
}

void HeadlessBackend::Step(Engine& engine) {
  if (engine_ != &engine) {
    Open(engine);
  }
  engine.Tick(FRAME_TIME);
  // Without a target the game still advances, but a screenshot request stays pending.
  if (target_ == nullptr) {
    return;
  }
  SaveRequestedScreenshot([this](const std::string& path) { return SaveScreenshot(path); });
  // The surface renderer has nothing to show; this sends the queued draws to the surface.
  target_->renderer->Present();
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
  if (target_ == nullptr) {
    Log::Error("Unable to save screenshot " + path + ": nothing is drawn yet");
    return false;
  }
  if (!target_->renderer->SaveScreenshot(path)) {
    return false;
  }
  Log::Info("Screenshot saved: " + path);
  return true;
}

}  // namespace engine
