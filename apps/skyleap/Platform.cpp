#include "apps/skyleap/Platform.h"

#include <iostream>
#include <string>

#include "apps/skyleap/AutoPlayer.h"
#include "apps/skyleap/AutomationConsole.h"
#include "apps/skyleap/ScreenPointer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataDirectory.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/ui/VideoAdsScreen.h"

namespace app {

Platform::Platform(const LaunchOptions& options, ConsoleStreams streams)
    : options_(options),
      streams_(streams),
      input_(engine_),
      device_(engine_),
      physics_(engine_),
      textures_(engine_),
      audio_(engine_),
      uiSprites_(textures_) {
  engine_.SetScreenSize({options_.screenWidth, options_.screenHeight});
  engine_.AddSystem(renderSystem_);
  engine_.Provide(&renderSystem_);
  engine_.Provide(&textures_);
  // Pictures rasterised once are read back on later starts (XDG_CACHE_HOME moves the folder).
  textures_.SetRasterFolder(engine::RasterCache::DefaultFolder());
  ui_ = std::make_unique<engine::UiSystem>(engine_);
}

Platform::~Platform() {
  // The backend's renderer goes before the services that drew with it.
  backend_.reset();
  engine_.RemoveSystem(renderSystem_);
  // The scene outlives the render system: what it takes down must not find it.
  engine_.Provide<engine::RenderSystem>(nullptr);
  if (console_ != nullptr) {
    engine_.RemoveSystem(*console_);
  }
  if (bot_ != nullptr) {
    engine_.RemoveSystem(*bot_);
  }
}

// On false, openError_ holds the reason. The data folder comes first because preferences and
// credentials are read from it, and the scene needs both.
bool Platform::Open() {
  const auto dataDir = engine::DataDirectory::Prepare(options_.dataDir);
  if (!dataDir) {
    openError_ = "no usable data folder";
    return false;
  }
  preferences_ = std::make_unique<engine::KeyValueStore>(*dataDir);
  engine_.Provide(preferences_.get());
  credentials_ = engine::CredentialStore::Open(*dataDir);
  engine_.Provide(credentials_.get());
  engine::Log::Info("Data folder: " + dataDir->string());
  if (!OpenBackend()) {
    openError_ = options_.headless ? "the headless backend could not start"
                                   : "no window could be opened here; try --headless";
    return false;
  }
  return OpenGame();
}

bool Platform::OpenBackend() {
  if (options_.headless) {
    // Nothing leaves a headless run: addresses the game opens are only logged.
    device_.SetUrlOpener([](const std::string& url) {
      engine::Log::Info("Headless run, not opening: " + url);
      return true;
    });
    backend_ = std::make_unique<engine::HeadlessBackend>(
        engine::ScreenSize{options_.screenWidth, options_.screenHeight});
    return backend_->Open(engine_);
  }
  // The window stays in a local pointer until it has opened, so a failed attempt leaves backend_
  // empty.
  auto window = std::make_unique<engine::SdlBackend>("Skyleap");
  if (!window->Open(engine_)) {
    return false;
  }
  // The listener is attached before the move, after which `window` is null.
  window->AddEventListener(input_.sdlListener());
  backend_ = std::move(window);
  audio_.OpenDevice();  // without a device the game plays silently; the audio system says so
  return true;
}

bool Platform::OpenGame() {
  const engine::FontLoadResult fonts = fonts_.Load();
  if (fonts.ok) {
    engine_.Provide(&fonts_);
  } else {
    engine::Log::Warning("The menus show no text: " + fonts.message);
  }
  // Rewarded videos: a full-screen simulated video in a window; headless, the options decide.
  engine::AdSimulation adSettings;
  adSettings.outcome = options_.ads;
  adSettings.delaySeconds = options_.adsDelay;
  adSettings.overlay = !options_.headless;
  ads_ = std::make_unique<engine::SimulatedAdService>(engine_, adSettings);
  // Headless frames take no time of their own: while requests are in flight each frame waits a
  // frame's length for the network, so game time keeps pace with the server.
  engine::CurlHttpClient::Settings httpSettings;
  httpSettings.pollMs = options_.headless ? 16 : 0;
  http_ = std::make_unique<engine::CurlHttpClient>(engine_, httpSettings);
  // A headless run skips drawing until a screenshot asks for a frame.
  SetDrawing(!options_.headless);

  game::GameSceneBuilder::Services services;
  services.engine = &engine_;
  services.textures = &textures_;
  services.uiSprites = &uiSprites_;
  services.fonts = fonts.ok ? &fonts_ : nullptr;
  services.audio = &audio_;
  services.preferences = preferences_.get();
  services.credentials = credentials_.get();
  services.http = http_.get();
  services.developmentServer = options_.server;
  if (!options_.server.empty()) {
    engine::Log::Info("Game server: " + options_.server);
  }
  scene_ = std::make_unique<game::GameSceneBuilder>(services);
  if (fonts.ok) {
    ads_->SetOverlayLook(game::VideoAdsScreen::Look(uiSprites_, fonts_));
  }
  if (!scene_->Build()) {
    openError_ = "the authored data is broken:";
    for (const std::string& error : scene_->errors()) {
      openError_ += "\n  " + error;
    }
    return false;
  }

  pointer_ = std::make_unique<ScreenPointer>(engine_, input_, *ui_);
  bot_ = std::make_unique<AutoPlayer>(*scene_, *pointer_);
  bot_->SetContinuous(options_.autoplay);
  if (!options_.script.empty()) {
    AutomationConsole::Hooks hooks;
    hooks.setDrawing = [this](bool draw) { SetDrawing(draw); };
    hooks.screenshot = [this](const std::string& path, std::function<void(bool)> done) {
      if (backend_ != nullptr) {
        backend_->RequestScreenshot(path, std::move(done));
      } else {
        done(false);
      }
    };
    console_ = std::make_unique<AutomationConsole>(
        *scene_, *ui_, input_, *pointer_, *bot_,
        streams_.out != nullptr ? *streams_.out : std::cout,
        streams_.err != nullptr ? *streams_.err : std::cerr, std::move(hooks));
    if (options_.script == "-") {
      console_->ReadFrom(streams_.in != nullptr ? *streams_.in : std::cin);
    } else {
      scriptFile_.open(options_.script);
      if (!scriptFile_) {
        openError_ = "cannot read the script " + options_.script;
        return false;
      }
      console_->LoadScript(scriptFile_);
    }
    // The console runs after the frame's work and before the bot, which then acts on what the
    // console asked of it in the same frame.
    engine_.AddSystem(*console_);
  }
  engine_.AddSystem(*bot_);
  if (console_ == nullptr || !console_->finished()) {
    scene_->Start();
  }
  return true;
}

// Has an effect only in a headless run with a backend. Providing null takes the renderer away from
// the engine, and a later call with true puts the backend's own one back.
void Platform::SetDrawing(bool draw) {
  if (!options_.headless || backend_ == nullptr) {
    return;
  }
  engine_.Provide<engine::Renderer>(draw ? backend_->renderer() : nullptr);
}

void Platform::RunFrames(int frames) {
  // The cast gives null for a window backend and before Open, and the loop then does nothing. A
  // quit request is checked before each step, so fewer frames than asked for may run.
  auto* headless = dynamic_cast<engine::HeadlessBackend*>(backend_.get());
  for (int i = 0; i < frames && headless != nullptr && !engine_.quitRequested(); ++i) {
    headless->Step(engine_);
  }
}

// Without a script there is no console to judge the run, and the exit code is 0.
int Platform::Run() {
  backend_->Run(engine_, options_.frames);
  return console_ != nullptr ? console_->exitCode() : 0;
}

}  // namespace app
