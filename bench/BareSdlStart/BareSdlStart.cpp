// A bare SDL program doing what a headless game does before its first frame: SDL's video and
// events on the dummy driver, the game's Latin font, a 1080 × 1920 software target and one frame
// drawn and presented. It prints "ready" once that frame is out, then tidies up and exits, so
// that StartupBench can time both the first frame and the whole run.
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <SDL_ttf.h>

int main() {
  // Where the game finds its Latin font on Debian.
  const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(fontPath, 48);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (font == nullptr || renderer == nullptr) {
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 16, 16, 48, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::puts("ready");
  std::fflush(stdout);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
