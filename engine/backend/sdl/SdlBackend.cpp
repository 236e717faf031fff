/*
 * Opens an SDL window with its renderer and drives the engine's frames in it. Open builds
 * everything in a local Impl and publishes it, with the engine's services, only once the window
 * and renderer exist; Run then repeats Frame, which hands out events, follows the window's size,
 * ticks the engine, serves a requested screenshot and presents. The destructor withdraws those
 * services before the Impl goes, so the engine must outlive an opened backend. Frame uses impl_
 * unchecked and so needs a successful Open first.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <string>
#include <utility>

#include <SDL.h>

#include "engine/backend/sdl/SdlEventListener.h"
#include "engine/core/Log.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {
namespace {

// A long stall (a dragged window, a breakpoint) must not become one giant step of game time.
constexpr float kMaxFrameTime = 0.1f;
constexpr Uint32 kTargetFrameMs = 16;

}  // namespace

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  bool vsync = false;
  bool software = false;
  std::string rendererName;
  bool videoStarted = false;

  // The order matters: the renderer draws into the window, and both need the video subsystem. A
  // half-built Impl also ends here when Open fails, hence the checks.
  ~Impl() {
    renderer.reset();
    if (window != nullptr) {
      SDL_DestroyWindow(window);
    }
    if (videoStarted) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      // The last subsystem out shuts SDL down completely (its D-Bus connection included).
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
      }
    }
  }
};

SdlBackend::SdlBackend(std::string title) : title_(std::move(title)) {}

SdlBackend::~SdlBackend() {
  // engine_ is set only by a successful Open. A service is withdrawn only while it still points
  // here, so one that another object provided later stays in place.
  if (engine_ != nullptr) {
    if (impl_ != nullptr && engine_->Find<Renderer>() == impl_->renderer.get()) {
      engine_->Provide<Renderer>(nullptr);
    }
    if (engine_->Find<Backend>() == this) {
      engine_->Provide<Backend>(nullptr);
    }
    if (engine_->Find<SdlBackend>() == this) {
      engine_->Provide<SdlBackend>(nullptr);
    }
  }
}

bool SdlBackend::Open(Engine& engine) {
  if (impl_ != nullptr && impl_->renderer != nullptr) {
    return true;
  }
  // Has to come before the renderer is created, since SDL reads the hint then.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  auto impl = std::make_unique<Impl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Unable to start the video system: ") + SDL_GetError());
    return false;
  }
  // From here on, an early return lets the Impl destructor undo whatever was started.
  impl->videoStarted = true;
  // Portrait at the 9:16 reference aspect, as large as the desktop comfortably allows.
  SDL_Rect usable{0, 0, 1080, 1920};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable = {0, 0, 1080, 1920};
  }
  // Nine tenths of the desktop's height, then of its width if the result is too wide: 800x1600
  // gives 810x1440, wider than the 720 allowed, so the window becomes 720x1280.
  int height = std::max(320, usable.h * 9 / 10);
  int width = height * 9 / 16;
  if (width > usable.w * 9 / 10) {
    width = std::max(180, usable.w * 9 / 10);
    height = width * 16 / 9;
  }
  impl->window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE);
  if (impl->window == nullptr) {
    Log::Error(std::string("Unable to open the game window: ") + SDL_GetError());
    return false;
  }
  SDL_Renderer* native =
      SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (native == nullptr) {
    Log::Warning(std::string("No GPU renderer, drawing in software: ") + SDL_GetError());
    native = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (native == nullptr) {
    Log::Error(std::string("Unable to create a renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(native, &info);
  // Read back from SDL because the creation flags are only a request; if the query fails, info
  // stays zeroed and Run paces the frames by timer.
  impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  impl->rendererName = info.name != nullptr ? info.name : "";
  impl->renderer = std::make_unique<SdlRenderer>(native);
  Log::Info("Renderer: " + impl->rendererName);

  impl_ = std::move(impl);
  engine_ = &engine;
  const ScreenSize size = impl_->renderer->outputSize();
  if (size.width > 0 && size.height > 0) {
    engine.SetScreenSize(size);
  }
  engine.Provide<Renderer>(impl_->renderer.get());
  engine.Provide<Backend>(this);
  engine.Provide<SdlBackend>(this);
  return true;
}

Renderer* SdlBackend::renderer() {
  return impl_ != nullptr ? impl_->renderer.get() : nullptr;
}

bool SdlBackend::software() const {
  return impl_ != nullptr && impl_->software;
}

std::string SdlBackend::rendererName() const {
  return impl_ != nullptr ? impl_->rendererName : std::string();
}

void SdlBackend::AddEventListener(SdlEventListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) {
    listeners_.push_back(&listener);
  }
}

void SdlBackend::RemoveEventListener(SdlEventListener& listener) {
  // Null, not erase: a listener may remove itself (or another) while events are handed out.
  std::replace(listeners_.begin(), listeners_.end(), &listener,
               static_cast<SdlEventListener*>(nullptr));
}

void SdlBackend::PumpEvents(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // By index, with the size read anew each time: a listener may add another while handling an
    // event, which can reallocate the vector. The newcomer then gets this same event too.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i] != nullptr) {
        listeners_[i]->OnSdlEvent(event);
      }
    }
    if (event.type == SDL_QUIT) {
      engine.RequestQuit();
    }
  }
  // The nulls left by removals are dropped only once the handing out is over, so no index shifts
  // under the loop.
  std::erase(listeners_, nullptr);
}

void SdlBackend::Frame(Engine& engine, float frameTime) {
  PumpEvents(engine);
  // A resize becomes the new screen size before anything of this frame reads it.
  const ScreenSize size = impl_->renderer->outputSize();
  if (size.width > 0 && size.height > 0 && !(size == engine.screen())) {
    engine.SetScreenSize(size);
  }
  engine.Tick(frameTime);
  // Read before presenting: after the swap the back buffer's content is undefined.
  SaveRequestedScreenshot([this](const std::string& path) {
    if (!impl_->renderer->SaveScreenshot(path)) {
      return false;
    }
    Log::Info("Screenshot saved: " + path);
    return true;
  });
  impl_->renderer->Present();
}

void SdlBackend::Run(Engine& engine, int maxFrames) {
  if (!Open(engine)) {
    return;
  }
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  float frameTime = 1.0f / 60.0f;
  // A maxFrames of zero or less means no limit. A quit requested during a frame still lets that
  // frame finish and present.
  for (int frame = 0; !engine.quitRequested() && (maxFrames <= 0 || frame < maxFrames); ++frame) {
    const Uint32 started = SDL_GetTicks();
    Frame(engine, frameTime);
    if (!impl_->vsync) {
      const Uint32 spent = SDL_GetTicks() - started;
      if (spent < kTargetFrameMs) {
        SDL_Delay(kTargetFrameMs - spent);
      }
    }
    // Taken after any delay, so the next frame is given the whole pass, sleep and present
    // included; a stall of 2 s counts as 0.1 s.
    const Uint64 now = SDL_GetPerformanceCounter();
    frameTime =
        std::min(static_cast<float>(static_cast<double>(now - last) / frequency), kMaxFrameTime);
    last = now;
  }
}

}  // namespace engine
