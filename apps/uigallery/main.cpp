// uigallery: every widget of the UI toolkit on one page, in a window or headless.
//   uigallery [--headless] [--screenshot FILE [--screenshot-frame N]] [--screen WxH]
//             [--frames N] [--open-dropdown]
// With --screenshot the page is drawn (3 frames, or N), saved by the app's own screenshot and
// the app quits; without it the page is animated and stays until the window is closed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "apps/uigallery/GalleryScene.h"
#include "engine/app/Engine.h"
#include "engine/backend/Backend.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"

namespace {

// Turns the command line into options, assembles an engine by hand and runs the gallery page
// through one of two backends. Parse yields the options or nothing; main then builds the engine,
// its systems and the fonts, opens the chosen backend, builds the scene and hands control to the
// backend's run loop. In screenshot mode a component placed in the scene counts frames, asks the
// backend for the picture and ends the run. Exit codes are 2 for bad arguments, 1 for a failed
// start and 0 otherwise.
constexpr const char* kUsage =
    "usage: uigallery [--headless] [--screenshot FILE [--screenshot-frame N]] [--screen WxH]\n"
    "                 [--frames N] [--open-dropdown]\n";

struct Options {
  bool headless = false;
  bool openDropdown = false;
  std::string screenshot;
  engine::ScreenSize screen{1080, 1920};
  int frames = 0;
  int screenshotFrame = 3;
};

// Returns nullopt for an unknown argument or a bad screen size, and main answers that with the
// usage text. When an option is repeated, the last one wins.
std::optional<Options> Parse(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that needs a value but stands last fails its own test and drops to the final else,
    // so it is rejected like an unknown one.
    const bool hasValue = i + 1 < args.size();
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--open-dropdown") {
      o.openDropdown = true;
    } else if (a == "--screenshot" && hasValue) {
      o.screenshot = args[++i];
    } else if (a == "--screenshot-frame" && hasValue) {
      // Clamped to 1 because the component counts its first update as frame 1; a target of 0 would
      // never be matched.
      o.screenshotFrame = std::max(1, std::atoi(args[++i].c_str()));
    } else if (a == "--frames" && hasValue) {
      o.frames = std::atoi(args[++i].c_str());
    } else if (a == "--screen" && hasValue) {
      int w = 0;
      int h = 0;
      // Both numbers must be read and be positive: "720x1280" passes, while "720" reads one number
      // and "0x1280" has no width.
      if (std::sscanf(args[++i].c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        return std::nullopt;
      }
      o.screen = {w, h};
    } else {
      return std::nullopt;
    }
  }
  return o;
}

// Takes the screenshot once the page has settled, then ends the run.
class ScreenshotThenQuit : public engine::Component {
 public:
  std::string path;
  int atFrame = 3;
  int frame = 0;
  // The request and the quit fall in different updates: with atFrame at 3, the third update asks
  // for the picture and the fourth ends the run.
  void Update() override {
    ++frame;
    if (frame == atFrame) {
      if (auto* backend = engine().Find<engine::Backend>()) {
        backend->RequestScreenshot(path);
      }
    } else if (frame > atFrame) {
      engine().RequestQuit();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const Options& options = *parsed;

  // Declared before the objects that are given a reference to it, so it is destroyed after them.
  engine::Engine engine;
  engine.SetScreenSize(options.screen);
  engine::Input input(engine);
  engine::RenderSystem renderSystem;
  renderSystem.SetClearColor(engine::Color::FromHex(0x30364a));
  engine.AddSystem(renderSystem);
  engine::UiSystem ui(engine);
  engine::TextureCache textures(engine);
  engine.Provide(&textures);
  engine::UiSprites sprites(textures);
  engine::FontRegistry fonts;
  const engine::FontLoadResult loaded = fonts.Load();
  if (!loaded.ok) {
    std::fprintf(stderr, "uigallery: %s\n", loaded.message.c_str());
    return 1;
  }
  engine.Provide(&fonts);

  engine::HeadlessBackend headless(options.screen);
  engine::SdlBackend window("Skyleap UI gallery");
  // Both backends are constructed, but just the chosen one is opened and run. The cast gives the
  // two branches a common type, which the conditional needs to bind a reference.
  engine::Backend& backend = options.headless ? static_cast<engine::Backend&>(headless) : window;
  if (!backend.Open(engine)) {
    std::fputs("uigallery: the backend could not start; try --headless\n", stderr);
    return 1;
  }
  if (!options.headless) {
    window.AddEventListener(input.sdlListener());
  }

  gallery::GalleryScene scene(engine, fonts, sprites);
  gallery::GalleryScene::Options galleryOptions;
  galleryOptions.openDropdown = options.openDropdown;
  // A screenshot run keeps the page still, so the picture doesn't depend on how far an animation
  // has got.
  galleryOptions.animate = options.screenshot.empty();
  scene.Build(galleryOptions);
  if (!options.screenshot.empty()) {
    auto& shot = engine.scene().CreateObject("Screenshot").AddComponent<ScreenshotThenQuit>();
    shot.path = options.screenshot;
    shot.atFrame = options.screenshotFrame;
  }
  backend.Run(engine, options.frames);
  if (!options.headless) {
    window.RemoveEventListener(input.sdlListener());
  }
  return 0;
}
