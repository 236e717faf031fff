#include <cstdio>
#include <string>
#include <vector>

#include "apps/skyleap/LaunchOptions.h"
#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseLaunchOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "skyleap: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  const app::LaunchOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("skyleap %s\n", SKYLEAP_VERSION);
    return 0;
  }
  if (options.seed) {
    engine::Random::Seed(*options.seed);
  }

  engine::Engine engine;
  const engine::ScreenSize screen{options.screenWidth, options.screenHeight};
  engine.SetScreenSize(screen);
  // The world draws first; systems added later (the UI) draw on top of it.
  engine::RenderSystem renderSystem;
  engine.AddSystem(renderSystem);
  engine.Provide(&renderSystem);
  engine::TextureCache textures(engine);
  engine.Provide(&textures);

  if (options.headless) {
    engine::HeadlessBackend backend(screen);
    if (!backend.Open(engine)) {
      return 1;
    }
    backend.Run(engine, options.frames);
    return 0;
  }
  engine::SdlBackend backend;
  if (!backend.Open(engine)) {
    std::fprintf(stderr, "skyleap: no window could be opened; try --headless\n");
    return 1;
  }
  backend.Run(engine, options.frames);
  return 0;
}
