/*
 * Checks how the ground and the left bound take their size and place from the main camera's view,
 * what they do with a screen that has a zero side, and that they move with the camera. The fixture
 * places the camera, builds both and runs one tick, so each test starts from the portrait layout.
 * Tests that change the screen size call Init again themselves.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/gameplay/GameplayWorld.h"

namespace gameplay_test {
namespace {

class Bounds : public ::testing::Test, public GameplayWorld {
 protected:
  void SetUp() override {
    cameraObject.transform().SetPosition({5.5f, 1.0f, -10.0f});
    BuildBounds();
    Tick();  // both size themselves when they start
  }
  engine::Transform& G() { return ground->transform(); }
  engine::Transform& L() { return leftBound->transform(); }
};

// A 1080 × 1920 portrait screen with size 10: the view is 11.25 × 20.
TEST_F(Bounds, SpanTheViewFromTheMainCamera) {
  EXPECT_EQ(G().localScale(), (Vector3{11.25f, 1.0f, 1.0f}));
  EXPECT_EQ(G().position(), (Vector3{5.5f, -10.0f, 0.0f}));
  EXPECT_EQ(L().localScale(), (Vector3{1.0f, 20.0f, 1.0f}));
  // The bound is 1 wide and its right side meets the view's left edge: 5.5 - 11.25 / 2 - 0.5 =
  // -0.625.
  EXPECT_EQ(L().position(), (Vector3{-0.625f, 0.0f, 0.0f}));

  // Run again for a landscape screen and a camera further on.
  engine.SetScreenSize({1920, 1080});
  cameraObject.transform().SetPosition({100.0f, 3.0f, -10.0f});
  ground->Init();
  leftBound->Init();
  const float wide = 20.0f * 1920.0f / 1080.0f;
  EXPECT_FLOAT_EQ(G().localScale().x, wide);
  // The ground stays at y = -10 although the camera rose from 1 to 3; its x is the camera's.
  EXPECT_EQ(G().position().xy(), (Vector2{100.0f, -10.0f}));
  EXPECT_FLOAT_EQ(L().position().x, wide * -0.5f - 0.5f + 100.0f);
}

TEST_F(Bounds, IgnoreAScreenWithoutWidthOrHeight) {
  for (const engine::ScreenSize screen :
       {engine::ScreenSize{0, 1920}, engine::ScreenSize{1080, 0}, engine::ScreenSize{0, 0}}) {
    engine::LogCapture log;
    engine.SetScreenSize(screen);
    ground->Init();
    leftBound->Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ground: ignored screen size"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "LeftBound: ignored screen size"));
    EXPECT_EQ(G().localScale(), (Vector3{11.25f, 1.0f, 1.0f}));
    EXPECT_EQ(L().position(), (Vector3{-0.625f, 0.0f, 0.0f}));
  }
}

TEST_F(Bounds, FollowTheCameraTheyAreChildrenOf) {
  // Neither Init nor a tick runs after this, so the shift of 30 reaches both through the parent
  // transform alone: -0.625 becomes 29.375.
  cameraObject.transform().Translate({30.0f, 0.0f, 0.0f});
  EXPECT_EQ(G().position().xy(), (Vector2{35.5f, -10.0f}));
  EXPECT_EQ(L().position().xy(), (Vector2{29.375f, 0.0f}));
}

}  // namespace
}  // namespace gameplay_test
