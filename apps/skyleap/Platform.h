#pragma once

#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "apps/skyleap/LaunchOptions.h"
#include "engine/ads/SimulatedAdService.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Backend.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"

namespace game {
class GameSceneBuilder;
}

namespace app {

class AutoPlayer;
class AutomationConsole;
class ScreenPointer;

// Where the automation console reads "-" from and writes its state lines and errors.
struct ConsoleStreams {
  std::istream* in = nullptr;   // standard input when null
  std::ostream* out = nullptr;  // standard output when null
  std::ostream* err = nullptr;  // standard error when null
};

// The engine and every platform service the game runs on, set up from the command line: input,
// device, physics, rendering, UI, fonts, audio, the simulated video ads, the HTTP client, the
// preference and credential stores, and the backend (a window, or headless); then the game scene,
// the bot and the automation console. Services are members in the order they start; they stop in
// reverse. A headless run draws only the frames a screenshot is asked of.
class Platform {
 public:
  explicit Platform(const LaunchOptions& options, ConsoleStreams streams = {});
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // False, with the reason in openError() and a log line, when the game cannot start here (no
  // window, no data folder, broken authored data, an unreadable script).
  bool Open();
  const std::string& openError() const { return openError_; }
  // Runs until the game quits (or the frame limit); the exit status: the console's, else 0.
  int Run();
  // Headless: runs that many frames now (tests and tools that drive the game themselves).
  void RunFrames(int frames);

  engine::Engine& engine() { return engine_; }
  engine::Backend* backend() { return backend_.get(); }
  engine::CurlHttpClient* http() { return http_.get(); }
  game::GameSceneBuilder* scene() { return scene_.get(); }
  AutoPlayer* bot() { return bot_.get(); }
  // Headless: whether frames are drawn (a window always draws).
  void SetDrawing(bool draw);

 private:
  bool OpenBackend();
  bool OpenGame();

  // The game and its automation are declared first so that they outlive the engine that calls
  // them: the scene's components point into them until the engine goes.
  std::unique_ptr<game::GameSceneBuilder> scene_;
  std::unique_ptr<ScreenPointer> pointer_;
  std::unique_ptr<AutoPlayer> bot_;
  std::unique_ptr<AutomationConsole> console_;
  std::ifstream scriptFile_;

  LaunchOptions options_;
  ConsoleStreams streams_;
  std::string openError_;
  engine::Engine engine_;
  engine::Input input_;
  engine::Device device_;
  engine::PhysicsWorld physics_;
  engine::RenderSystem renderSystem_;
  engine::TextureCache textures_;
  engine::AudioSystem audio_;
  engine::FontRegistry fonts_;
  engine::UiSprites uiSprites_;
  std::unique_ptr<engine::UiSystem> ui_;
  std::unique_ptr<engine::SimulatedAdService> ads_;
  std::unique_ptr<engine::CurlHttpClient> http_;
  std::unique_ptr<engine::KeyValueStore> preferences_;
  std::unique_ptr<engine::CredentialStore> credentials_;
  std::unique_ptr<engine::Backend> backend_;
};

}  // namespace app
