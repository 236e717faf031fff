#include "apps/skyleap/Platform.h"

#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"

namespace app {

Platform::Platform(const LaunchOptions& options)
    : options_(options),
      input_(engine_),
      device_(engine_),
      physics_(engine_),
      textures_(engine_),
      audio_(engine_) {
  engine_.SetScreenSize({options_.screenWidth, options_.screenHeight});
  engine_.AddSystem(renderSystem_);
  engine_.Provide(&renderSystem_);
  engine_.Provide(&textures_);
}

Platform::~Platform() {
  // The backend's renderer goes before the services that drew with it.
  backend_.reset();
  engine_.RemoveSystem(renderSystem_);
}

bool Platform::Open() {
  const auto dataDir = engine::DataDirectory::Prepare(options_.dataDir);
  if (!dataDir) {
    return false;
  }
  preferences_ = std::make_unique<engine::KeyValueStore>(*dataDir);
  engine_.Provide(preferences_.get());
  credentials_ = engine::CredentialStore::Open(*dataDir);
  engine_.Provide(credentials_.get());
  engine::Log::Info("Data folder: " + dataDir->string());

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

  auto window = std::make_unique<engine::SdlBackend>("Skyleap");
  if (!window->Open(engine_)) {
    return false;
  }
  window->AddEventListener(input_.sdlListener());
  backend_ = std::move(window);
  audio_.OpenDevice();  // without a device the game plays silently; the audio system says so
  return true;
}

void Platform::Run() {
  backend_->Run(engine_, options_.frames);
}

}  // namespace app
