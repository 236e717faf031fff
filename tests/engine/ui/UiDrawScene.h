/*
 * Draws a UI on a headless screen and gives tests the resulting pixels. The fixture wires engine,
 * renderer, UI and fonts together and makes a canvas; a test adds elements under Root, calls Draw
 * to step a frame and copy its pixels, and reads colours with At. What At returns is the state of
 * the last Draw, not of later changes. Near compares such colours and explains a mismatch.
 */
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

// Compares each colour channel on its own; alpha is left out, so two colours that differ only in
// alpha count as near.
inline ::testing::AssertionResult Near(engine::Color32 actual, engine::Color32 expected,
                                       int tolerance = 8) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
  }
  return ::testing::AssertionSuccess();
}

// A headless screen with the world cleared to a dark background and one canvas on top at one
// canvas unit per pixel, with the game's fonts.
class UiDrawScene : public ::testing::Test {
 protected:
  // Must stay equal to the clear colour set in the constructor, 0x101030, as tests tell ink from
  // background by it.
  static constexpr engine::Color32 kBackground{16, 16, 48, 255};

  explicit UiDrawScene(engine::ScreenSize screen = {400, 400}) : backend(screen), ui(nullptr) {
    render.SetClearColor(engine::Color::FromHex(0x101030));
    engine.AddSystem(render);
    ui = std::make_unique<engine::UiSystem>(engine);
    EXPECT_TRUE(backend.Open(engine));
    fontsLoaded = fonts.Load().ok;
    engine.Provide(&fonts);
    canvas = &engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
  }

  engine::Transform& Root() { return canvas->transform(); }

  void Draw(const std::string& screenshot = {}) {
    backend.Step(engine);
    ASSERT_TRUE(backend.renderer()->ReadPixels(frame));
    if (!screenshot.empty()) {
      backend.SaveScreenshot(std::string(SKYLEAP_BINARY_DIR) + "/" + screenshot);
    }
  }
  // The pixel at screen point (x, y), origin bottom-left.
  engine::Color32 At(int x, int y) const { return frame.At(x, frame.height() - 1 - y); }

  engine::Engine engine;
  engine::HeadlessBackend backend;
  engine::RenderSystem render;
  std::unique_ptr<engine::UiSystem> ui;
  engine::FontRegistry fonts;
  bool fontsLoaded = false;
  engine::Canvas* canvas = nullptr;
  engine::Image frame;
};

}  // namespace uitest
