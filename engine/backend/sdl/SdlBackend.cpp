#include "engine/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

bool SdlBackend::Open(const char* title) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Unable to start the video system: ") + SDL_GetError());
    return false;
  }
  // Portrait at the 9:16 reference aspect, as tall as the desktop allows.
  SDL_Rect usable{0, 0, 1080, 1920};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int height = std::max(480, usable.h * 9 / 10);
  const int width = height * 9 / 16;
  impl_ = new Impl;
  impl_->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (impl_->window == nullptr) {
    Log::Error(std::string("Unable to open the game window: ") + SDL_GetError());
    return false;
  }
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (impl_->renderer == nullptr) {
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (impl_->renderer == nullptr) {
    Log::Error(std::string("Unable to create a renderer: ") + SDL_GetError());
    return false;
  }
  return true;
}

void SdlBackend::Run(Engine& engine, int maxFrames) {
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  for (int frame = 0; !engine.quitRequested() && (maxFrames <= 0 || frame < maxFrames); ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) {
        engine.RequestQuit();
      }
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    engine.SetScreenSize({w, h});
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
    last = now;
    engine.Tick(std::min(dt, 0.1f));
    SDL_SetRenderDrawColor(impl_->renderer, 0x8e, 0xc9, 0xf0, 0xff);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderPresent(impl_->renderer);
  }
}

SdlBackend::~SdlBackend() {
  if (impl_ != nullptr) {
    if (impl_->renderer != nullptr) {
      SDL_DestroyRenderer(impl_->renderer);
    }
    if (impl_->window != nullptr) {
      SDL_DestroyWindow(impl_->window);
    }
    delete impl_;
    SDL_Quit();
  }
}

}  // namespace engine
