#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"

#if __has_include(<SDL.h>)
#include "engine/backend/sdl/SdlEventListener.h"
#define SKYLEAP_TEST_HAS_SDL 1
#endif

namespace {

using engine::Engine;
using engine::SdlBackend;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// SDL's dummy video driver: a window without any display, drawn in software. With a display
// around, D-Bus would start a session bus through it and keep memory to the end of the process;
// these tests have no use for one.
struct DummyVideo {
  ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"};
};

// A window showing a red square in the middle of a sky-blue background, one frame, screenshot.
// Returns what went wrong, or nothing.
std::string WindowScreenshot(const std::string& name) {
  Engine engine;
  engine::RenderSystem system;
  engine.AddSystem(system);
  engine::TextureCache textures(engine);
  auto& camera = engine.scene().CreateObject("camera").AddComponent<engine::Camera>();
  camera.transform().SetPosition({0, 0, -10});
  camera.SetBackgroundColor(engine::Color::FromHex(0x8ec9f0));
  SdlBackend backend("Skyleap test");
  if (!backend.Open(engine)) {
    return "the window did not open";
  }
  if (engine.Find<engine::Renderer>() != backend.renderer() ||
      engine.Find<SdlBackend>() != &backend) {
    return "the backend's services are missing";
  }
  const engine::ScreenSize screen = engine.screen();
  const double aspect = static_cast<double>(screen.width) / screen.height;
  if (std::abs(aspect - 9.0 / 16.0) > 0.01) {
    return "the window is not portrait 9:16: " + std::to_string(screen.width) + "x" +
           std::to_string(screen.height);
  }
  const engine::Sprite* red = textures.LoadSprite("sprites/test/red_square.svg", 100.0f);
  if (red == nullptr) {
    return "no sprite";
  }
  engine.scene().CreateObject("red").AddComponent<engine::SpriteRenderer>().SetSprite(red);

  const std::string path = std::string(SKYLEAP_BINARY_DIR) + "/" + name;
  std::filesystem::remove(path);
  backend.RequestScreenshot(path);
  backend.Run(engine, 2);
  if (engine.time().frameCount() != 2) {
    return "ran " + std::to_string(engine.time().frameCount()) + " frames, not 2";
  }
  engine::Image shot;
  if (!engine::Image::Load(path, shot)) {
    return "no screenshot";
  }
  if (shot.width() != screen.width || shot.height() != screen.height) {
    return "the screenshot is not the window's size";
  }
  if (!(shot.At(2, 2) == engine::Color32{0x8e, 0xc9, 0xf0, 255})) {
    return "the corner is not the camera's background";
  }
  const engine::Color32 middle = shot.At(screen.width / 2, screen.height / 2);
  if (std::abs(middle.r - 0xe0) > 6 || std::abs(middle.g - 0x20) > 6 ||
      std::abs(middle.b - 0x20) > 6) {
    return "the middle is not the red square";
  }
  return {};
}

TEST(SdlBackend, WindowWithoutDisplayDrawsAndTakesScreenshots) {
  DummyVideo dummy;
  EXPECT_EQ(WindowScreenshot("sdl_backend_dummy_window.png"), "");
}

// A real window, when there is a display (run the tests under xvfb-run -a to have one). X11,
// D-Bus and the GL driver keep allocations until the process ends, which the leak checker would
// report as ours: the window lives in a child process that leaves with _exit. The same code of
// ours is leak-checked by the test above.
TEST(SdlBackend, RealWindowScreenshot) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display";
  }
  EXPECT_EXIT(
      {
        const std::string error = WindowScreenshot("sdl_backend_real_window.png");
        std::fputs(error.c_str(), stderr);
        std::_Exit(error.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

#ifdef SKYLEAP_TEST_HAS_SDL
class Recorder : public engine::SdlEventListener {
 public:
  explicit Recorder(const Engine& engine) : engine_(engine) {}
  void OnSdlEvent(const SDL_Event& event) override {
    if (event.type == SDL_USEREVENT) {
      ++events;
      frameAtEvent = engine_.time().frameCount();
    }
  }
  int events = 0;
  int frameAtEvent = -1;

 private:
  const Engine& engine_;
};

TEST(SdlBackend, EveryEventReachesTheListenersBeforeTheFrame) {
  DummyVideo dummy;
  Engine engine;
  SdlBackend backend;
  ASSERT_TRUE(backend.Open(engine));
  Recorder first(engine);
  Recorder second(engine);
  backend.AddEventListener(first);
  backend.AddEventListener(second);
  backend.AddEventListener(first);  // once only
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
  SDL_PushEvent(&event);
  backend.Run(engine, 1);
  EXPECT_EQ(first.events, 2);
  EXPECT_EQ(second.events, 2);
  EXPECT_EQ(first.frameAtEvent, 0);  // handed out before the frame's Tick

  backend.RemoveEventListener(second);
  SDL_PushEvent(&event);
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  backend.Run(engine, 10);
  EXPECT_EQ(first.events, 3);
  EXPECT_EQ(second.events, 2);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(engine.time().frameCount(), 2);  // the quit ends the run after that frame
}
#else
TEST(SdlBackend, EveryEventReachesTheListenersBeforeTheFrame) {
  GTEST_SKIP() << "SDL headers are not on the test include path";
}
#endif

}  // namespace
