/*
 * Opens HeadlessBackend on an Engine, steps frames without a display and checks what reaches the
 * engine and the disk: the screen size, the registered services, the fixed frame time and saved
 * screenshots. Pictures are written to the build directory and read back through Image, so their
 * size and pixels are checked, not just their existence. LogCapture shows whether success or
 * failure was reported. Where a renderer or a picture is needed, Open comes first; Run can also
 * open the backend by itself.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Engine;
using engine::HeadlessBackend;

// Tests write into this shared directory, so each picture needs its own name.
std::string OutPath(const char* name) {
  return std::string(SKYLEAP_BINARY_DIR) + "/" + name;
}

TEST(HeadlessBackend, OpensWithoutADisplayAndProvidesItsRenderer) {
  Engine engine;
  {
    // Destroyed at the end of the block while the engine lives on, so the lookups afterwards can
    // see that its services are gone.
    HeadlessBackend backend({270, 480});
    ASSERT_TRUE(backend.Open(engine));
    // Once open, the backend has left both variables set for the whole process.
    EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
    EXPECT_EQ(engine.screen(), (engine::ScreenSize{270, 480}));
    ASSERT_NE(engine.Find<engine::Renderer>(), nullptr);
    EXPECT_EQ(engine.Find<engine::Renderer>(), backend.renderer());
    EXPECT_EQ(engine.Find<engine::Backend>(), &backend);
    EXPECT_EQ(backend.renderer()->outputSize(), (engine::ScreenSize{270, 480}));
  }
  // Gone with the backend: nothing may draw into a freed target.
  EXPECT_EQ(engine.Find<engine::Renderer>(), nullptr);
  EXPECT_EQ(engine.Find<engine::Backend>(), nullptr);
}

TEST(HeadlessBackend, RunsFixedSixtiethFrames) {
  Engine engine;
  HeadlessBackend backend({90, 160});
  backend.Run(engine, 30);  // opens on its own
  EXPECT_EQ(engine.time().frameCount(), 30);
  // 30 frames of 1/60 s make 0.5 s; the tolerance is for the rounding of the sum.
  EXPECT_NEAR(engine.time().time(), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 1.0f / 60.0f);
  EXPECT_NE(backend.renderer(), nullptr);
}

TEST(HeadlessBackend, ScreenshotOfTheNextFrameAndAfterAResize) {
  Engine engine;
  engine::RenderSystem system;
  // Without the render system the camera's background would not be drawn in a frame.
  engine.AddSystem(system);
  auto& camera = engine.scene().CreateObject("camera").AddComponent<engine::Camera>();
  camera.SetBackgroundColor(engine::Color::FromHex(0x336699));
  HeadlessBackend backend({90, 160});
  ASSERT_TRUE(backend.Open(engine));

  const std::string path = OutPath("headless_backend_next_frame.png");
  // Removes the picture of an earlier run, which would otherwise let the load below succeed
  // without a new screenshot.
  std::filesystem::remove(path);
  engine::LogCapture log;
  // Only a request: the picture is written in the course of the next Step.
  backend.RequestScreenshot(path);
  backend.Step(engine);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Screenshot saved: " + path));
  engine::Image shot;
  ASSERT_TRUE(engine::Image::Load(path, shot));
  EXPECT_EQ(shot.width(), 90);
  EXPECT_EQ(shot.height(), 160);
  // The scene holds only a camera, so the centre pixel shows its background, 0x336699 split into
  // bytes.
  EXPECT_EQ(shot.At(45, 80), (engine::Color32{0x33, 0x66, 0x99, 255}));

  // Only the frame after the request is saved.
  std::filesystem::remove(path);
  backend.Step(engine);
  EXPECT_FALSE(std::filesystem::exists(path));

  backend.SetScreenSize(engine, {120, 200});
  EXPECT_EQ(engine.screen(), (engine::ScreenSize{120, 200}));
  // The camera follows the new size: 120 / 200 = 0.6.
  EXPECT_NEAR(camera.aspect(), 0.6f, 1e-6f);
  // Draws a frame at the new size first, because SaveScreenshot below saves at once instead of
  // waiting for the next frame.
  backend.Step(engine);
  const std::string resized = OutPath("headless_backend_resized.png");
  ASSERT_TRUE(backend.SaveScreenshot(resized));
  ASSERT_TRUE(engine::Image::Load(resized, shot));
  EXPECT_EQ(shot.width(), 120);
  EXPECT_EQ(shot.height(), 200);
}

TEST(HeadlessBackend, FailedScreenshotsAreReportedNotClaimed) {
  engine::LogCapture log;
  // Never opened, so there is no frame to save; the call must return false and log the path.
  HeadlessBackend unopened({90, 160});
  EXPECT_FALSE(unopened.SaveScreenshot(OutPath("never.png")));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "never.png"));

  Engine engine;
  HeadlessBackend backend({90, 160});
  ASSERT_TRUE(backend.Open(engine));
  backend.Step(engine);
  // Leaves only the lines of the save below, so a success message found there could come from
  // nowhere else.
  log.Clear();
  EXPECT_FALSE(backend.SaveScreenshot("/nonexistent-folder/shot.png"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent-folder/shot.png"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Screenshot saved"));
}

}  // namespace
