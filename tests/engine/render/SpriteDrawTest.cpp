/*
 * Draws sprites from real image files into an off-screen frame and checks the colours that land at
 * chosen world points. The fixture wires up an engine, render system, headless backend, texture
 * cache and tagged camera. A test then loads and places sprites, calls Draw to step one frame and
 * read it back, and samples the picture through the camera's own projection. The picture is a
 * copy, so changes to the scene show up in the samples only after another Draw. Other tests cover
 * culling counts, failed loads and a change of screen size.
 */
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector3;

// The same colour as the camera's clear colour 0x101030, written in decimal.
constexpr Color32 kBackground{16, 16, 48, 255};
constexpr Color32 kRed{0xe0, 0x20, 0x20, 255};
constexpr Color32 kYellow{240, 220, 30, 255};
constexpr Color32 kBlue{30, 60, 220, 255};
constexpr Color32 kSvgGreen{0x20, 0xc0, 0x20, 255};
constexpr Color32 kSvgBlue{0x20, 0x20, 0xe0, 255};

::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 6) {
  // Channels are compared one by one, alpha included; a difference equal to the tolerance still
  // passes.
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(actual.a, expected.a)) {
    // The casts to int make the message print numbers; 8-bit channels would be streamed as
    // characters.
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
  }
  return ::testing::AssertionSuccess();
}

// A 90 × 160 headless screen through a camera of size 5 at the origin: 16 pixels per unit.
class SpriteDraw : public ::testing::Test {
 protected:
  SpriteDraw() : backend({90, 160}), textures(engine) {
    engine.AddSystem(system);
    // A fatal assertion cannot be used in a constructor, so a failed open is recorded without
    // stopping here.
    EXPECT_TRUE(backend.Open(engine));
    auto& cameraObject = engine.scene().CreateObject("camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject.transform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<engine::Camera>();
    // Half the visible height: 160 pixels over 10 units gives the 16 pixels per unit.
    camera->SetOrthographicSize(5.0f);
    camera->SetBackgroundColor(Color::FromHex(0x101030));
  }

  engine::SpriteRenderer& Add(const char* name, const engine::Sprite* sprite, Vector3 at,
                              int order = 0) {
    auto& r = engine.scene().CreateObject(name).AddComponent<engine::SpriteRenderer>();
    r.transform().SetPosition(at);
    r.SetSprite(sprite);
    r.SetSortingOrder(order);
    return r;
  }

  // The colour drawn at a world point.
  Color32 At(float x, float y) const {
    const Vector3 s = camera->WorldToScreenPoint({x, y, 0});
    const int column = static_cast<int>(std::floor(s.x));
    const int rowFromBottom = static_cast<int>(std::floor(s.y));
    // Screen y counts from the bottom and image rows from the top. The world origin maps to (45,
    // 80), which is read from row 160 - 1 - 80 = 79.
    return frame.At(column, frame.height() - 1 - rowFromBottom);
  }

  void Draw(const std::string& screenshotName) {
    backend.Step(engine);
    // Has to follow the step, which draws the frame being read. A failed assertion leaves this
    // function only; the calling test carries on.
    ASSERT_TRUE(backend.renderer()->ReadPixels(frame));
    backend.SaveScreenshot(std::string(SKYLEAP_BINARY_DIR) + "/" + screenshotName);
  }

  engine::Engine engine;
  engine::RenderSystem system;
  engine::HeadlessBackend backend;
  engine::TextureCache textures;
  engine::Camera* camera = nullptr;
  engine::Image frame;
};

TEST_F(SpriteDraw, TwoSpritesLandWhereTheCameraPutsThem) {
  const engine::Sprite* red = textures.LoadSprite("sprites/test/red_square.svg", 100.0f);
  const engine::Sprite* png = textures.LoadSprite("sprites/test/yellow_blue.png", 32.0f);
  ASSERT_NE(red, nullptr);
  ASSERT_NE(png, nullptr);
  // The SVG is rasterised for this screen: one unit is 16 pixels, not its authored 100.
  EXPECT_EQ(red->texture()->width(), 16);
  // The coarser raster leaves the world size alone: both sprites still measure 1 unit, whatever
  // their pixel count.
  EXPECT_NEAR(red->size().x, 1.0f, 1e-5f);
  EXPECT_NEAR(png->size().x, 1.0f, 1e-5f);

  Add("red", red, {-1, 2, 0});
  Add("png", png, {1, 2, 0});
  Draw("sprite_draw_two_sprites.png");

  EXPECT_EQ(frame.width(), 90);
  EXPECT_EQ(frame.height(), 160);
  EXPECT_TRUE(Near(At(-1.0f, 2.0f), kRed));
  // Close to the top-left corner of the square, which spans x -1.5 to -0.5 and y 1.5 to 2.5, so
  // this checks its extent as well as its centre.
  EXPECT_TRUE(Near(At(-1.4f, 2.4f), kRed));
  EXPECT_TRUE(Near(At(-1.7f, 2.0f), kBackground));  // just left of the red square
  EXPECT_TRUE(Near(At(1.0f, 2.25f), kYellow));      // the PNG's top half
  EXPECT_TRUE(Near(At(1.0f, 1.75f), kBlue));        // and its bottom half
  // Just above the PNG, whose top edge is at 2.5.
  EXPECT_TRUE(Near(At(1.0f, 2.7f), kBackground));
  EXPECT_TRUE(Near(At(0.0f, -3.0f), kBackground));
}

TEST_F(SpriteDraw, HigherOrderIsDrawnOnTopWhateverTheCreationOrder) {
  const engine::Sprite* red = textures.LoadSprite("sprites/test/red_square.svg", 100.0f);
  const engine::Sprite* png = textures.LoadSprite("sprites/test/yellow_blue.png", 32.0f);
  // Red is created first but has the higher order, so creation order alone would give the opposite
  // picture. It covers x 0 to 1 and the PNG -0.5 to 0.5; they overlap between 0 and 0.5.
  auto& top = Add("red on top", red, {0.5f, 0, 0}, 1);
  auto& below = Add("png below", png, {0, 0, 0}, 0);
  Draw("sprite_draw_order.png");
  EXPECT_TRUE(Near(At(0.25f, 0.25f), kRed));      // overlap: red wins
  EXPECT_TRUE(Near(At(-0.25f, 0.25f), kYellow));  // the PNG alone
  top.SetSortingOrder(-1);
  below.SetSortingOrder(0);
  Draw("sprite_draw_order_swapped.png");
  EXPECT_TRUE(Near(At(0.25f, 0.25f), kYellow));
  // Beyond the PNG's right edge red still shows, so it was drawn underneath and not dropped.
  EXPECT_TRUE(Near(At(0.75f, 0.25f), kRed));
}

TEST_F(SpriteDraw, TintFlipAndRotation) {
  const engine::Sprite* red = textures.LoadSprite("sprites/test/red_square.svg", 100.0f);
  const engine::Sprite* twoTone = textures.LoadSprite("sprites/test/two_tone.svg", 20.0f);
  const engine::Sprite* png = textures.LoadSprite("sprites/test/yellow_blue.png", 32.0f);
  Add("half alpha", red, {-1.5f, 3, 0}).SetColor({1, 1, 1, 0.5f});
  // The tint multiplies the texture's colours, so black turns both the yellow and the blue half
  // black while the sprite stays opaque.
  Add("tinted", png, {1.5f, 3, 0}).SetColor(Color::FromHex(0x000000));
  Add("two tone", twoTone, {-1, 0, 0});  // 2 × 1: green left, blue right
  Add("two tone mirrored", twoTone, {-1, -2, 0}).SetFlipX(true);
  Add("turned", png, {1.5f, -2, 0}).transform().SetRotation(90.0f);  // yellow top turns left
  Draw("sprite_draw_tint_flip_rotate.png");

  // Half alpha gives the mean of sprite and background: (224 + 16) / 2 = 120 for red, 24 for green
  // and 40 for blue.
  const Color32 halfRed{static_cast<std::uint8_t>((kRed.r + kBackground.r) / 2),
                        static_cast<std::uint8_t>((kRed.g + kBackground.g) / 2),
                        static_cast<std::uint8_t>((kRed.b + kBackground.b) / 2), 255};
  EXPECT_TRUE(Near(At(-1.5f, 3), halfRed, 8));
  EXPECT_TRUE(Near(At(1.5f, 3.25f), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(At(-1.5f, 0), kSvgGreen));
  EXPECT_TRUE(Near(At(-0.5f, 0), kSvgBlue));
  // The mirrored copy has its colours swapped around the same centre.
  EXPECT_TRUE(Near(At(-1.5f, -2), kSvgBlue));
  EXPECT_TRUE(Near(At(-0.5f, -2), kSvgGreen));
  // A quarter turn counter-clockwise carries the yellow top to the left and the blue bottom to the
  // right.
  EXPECT_TRUE(Near(At(1.25f, -2), kYellow));
  EXPECT_TRUE(Near(At(1.75f, -2), kBlue));
}

TEST_F(SpriteDraw, CulledAndHiddenSpritesAreNotDrawn) {
  const engine::Sprite* red = textures.LoadSprite("sprites/test/red_square.svg", 100.0f);
  auto& shown = Add("shown", red, {0, 0, 0});
  // The view reaches about 2.8 units to either side, so a unit square at x 9 lies well outside.
  auto& offScreen = Add("off screen", red, {9, 0, 0});
  auto& hidden = Add("hidden", red, {0, 3, 0});
  hidden.gameObject().SetActive(false);
  Draw("sprite_draw_culled.png");
  EXPECT_EQ(system.lastFrame().drawn, 1);
  // Just the off-screen sprite counts as culled; the inactive one is not considered at all.
  EXPECT_EQ(system.lastFrame().culled, 1);
  EXPECT_TRUE(shown.isVisible());
  EXPECT_FALSE(offScreen.isVisible());
  EXPECT_FALSE(hidden.isVisible());
  // This point is inside the view, so the background colour here is due to the object being
  // inactive.
  EXPECT_TRUE(Near(At(0, 3), kBackground));
}

TEST_F(SpriteDraw, BrokenOrMissingImagesAreLoggedAndDrawNothing) {
  engine::LogCapture log;
  EXPECT_EQ(textures.LoadSprite("sprites/test/broken.png"), nullptr);
  EXPECT_EQ(textures.LoadSprite("sprites/test/missing.svg"), nullptr);
  EXPECT_EQ(textures.LoadTexture("sprites/test/missing.png"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken.png"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing.svg"));
  // Emptied so that a line found after the next load could come only from that load.
  log.Clear();
  EXPECT_EQ(textures.LoadSprite("sprites/test/broken.png"), nullptr);  // remembered, not retried
  EXPECT_TRUE(log.lines().empty());
  // The same request twice gives the same sprite.
  EXPECT_EQ(textures.LoadSprite("sprites/test/red_square.svg"),
            textures.LoadSprite("sprites/test/red_square.svg"));
}

TEST_F(SpriteDraw, TexturesOutliveTheirRenderer) {
  const engine::Sprite* red = textures.LoadSprite("sprites/test/red_square.svg", 100.0f);
  Add("red", red, {0, 0, 0});
  Draw("sprite_draw_before_resize.png");
  // A new screen size is a new off-screen target: the texture is uploaded again.
  backend.SetScreenSize(engine, {180, 320});
  Draw("sprite_draw_after_resize.png");
  EXPECT_EQ(frame.width(), 180);
  // The view is now 32 pixels per unit, so the texture is drawn at twice its raster size and the
  // centre must still be red.
  EXPECT_TRUE(Near(At(0, 0), kRed));
  EXPECT_EQ(red->texture()->width(), 16);  // rasterised once, for the screen it was loaded for
}

}  // namespace
