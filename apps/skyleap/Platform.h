#pragma once

#include <memory>

#include "apps/skyleap/LaunchOptions.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Backend.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/KeyValueStore.h"

namespace app {

// The engine and every platform service the game runs on, set up from the command line: input,
// device, physics, rendering, audio, the preference and credential stores, and the backend (a
// window, or headless). Services are members in the order they start; they stop in reverse.
class Platform {
 public:
  explicit Platform(const LaunchOptions& options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // False, with a log line, when the game cannot start here (no window, no data folder).
  bool Open();
  void Run();

  engine::Engine& engine() { return engine_; }

 private:
  LaunchOptions options_;
  engine::Engine engine_;
  engine::Input input_;
  engine::Device device_;
  engine::PhysicsWorld physics_;
  // The world draws first; systems added later (the UI) draw on top of it.
  engine::RenderSystem renderSystem_;
  engine::TextureCache textures_;
  engine::AudioSystem audio_;
  std::unique_ptr<engine::KeyValueStore> preferences_;
  std::unique_ptr<engine::CredentialStore> credentials_;
  std::unique_ptr<engine::Backend> backend_;
};

}  // namespace app
