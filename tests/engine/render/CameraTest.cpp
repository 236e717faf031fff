/*
 * Checks how an orthographic camera turns screen size and position into a view rectangle, and how
 * points convert between screen, viewport and world. The fixture sets up one camera with round
 * numbers, so that each expected value can be worked out by hand. The last test leaves the fixture
 * and covers which camera is picked as the main one when several cameras or engines exist.
 */
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Camera;
using engine::Engine;
using engine::Vector3;

// Between 1024 and 2048 neighbouring floats are about 0.00012 apart, so for pixel values such as
// 1080 and 1920 this tolerance demands an exact result.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

// The game's camera: orthographic size 10 on a 1080 × 1920 portrait screen, at (5.5, 1, -10).
class PortraitCamera : public ::testing::Test {
 protected:
  PortraitCamera() {
    engine.SetScreenSize({1080, 1920});
    auto& object = engine.scene().CreateObject("Main Camera");
    object.SetTag(Camera::MAIN_CAMERA_TAG);
    object.transform().SetPosition({5.5f, 1.0f, -10.0f});
    camera = &object.AddComponent<Camera>();
    // The size is half the view's height: 10 gives 20 units.
    camera->SetOrthographicSize(10.0f);
  }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(PortraitCamera, ViewIsTwentyHighAndElevenAndAQuarterWide) {
  const engine::Bounds view = camera->viewBounds();
  EXPECT_NEAR(view.size().y, 20.0f, kEps);
  // Width is height times aspect: 20 × 1080 / 1920 = 11.25, which reaches 5.625 to each side of x
  // = 5.5.
  EXPECT_NEAR(view.size().x, 11.25f, kEps);
  EXPECT_NEAR(view.min.x, -0.125f, kEps);
  EXPECT_NEAR(view.max.x, 11.125f, kEps);
  EXPECT_NEAR(view.min.y, -9.0f, kEps);
  EXPECT_NEAR(view.max.y, 11.0f, kEps);
  EXPECT_NEAR(camera->aspect(), 0.5625f, kEps);
  // 1920 pixels over 20 units.
  EXPECT_NEAR(camera->pixelsPerUnit(), 96.0f, kEps);
}

TEST_F(PortraitCamera, ScreenPointsMapFromTheBottomLeftCorner) {
  struct Case {
    Vector3 screen;
    Vector3 world;
  };
  // The z of a screen point is its distance in front of the camera, so with the camera at z = -10
  // a screen z of 0 is world z -10, and 10 is world z 0.
  const Case cases[] = {
      {{0, 0, 0}, {-0.125f, -9.0f, -10.0f}},        // the screen's bottom-left corner
      {{1080, 1920, 0}, {11.125f, 11.0f, -10.0f}},  // top-right
      {{540, 960, 10}, {5.5f, 1.0f, 0.0f}},         // centre, 10 units in front of the camera
      {{0, 1920, 0}, {-0.125f, 11.0f, -10.0f}},     // top-left: y grows upward
      {{96, 96, 0}, {0.875f, -8.0f, -10.0f}},       // 96 pixels make one unit
  };
  // Each pair is checked both ways, so the two conversions must be inverses, depth included.
  for (const Case& c : cases) {
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
  }
}

TEST_F(PortraitCamera, ViewportRunsZeroToOneAcrossTheView) {
  ExpectNear(camera->WorldToViewportPoint({5.5f, 1.0f, 0.0f}), {0.5f, 0.5f, 10.0f});
  ExpectNear(camera->WorldToViewportPoint({-0.125f, -9.0f, 0.0f}), {0.0f, 0.0f, 10.0f});
  ExpectNear(camera->WorldToViewportPoint({11.125f, 11.0f, 0.0f}), {1.0f, 1.0f, 10.0f});
  // Outside the view: beyond 0..1.
  ExpectNear(camera->WorldToViewportPoint({16.75f, 21.0f, 0.0f}), {1.5f, 1.5f, 10.0f});
  // x = -0.125 + 0.25 × 11.25 = 2.6875 and y = -9 + 0.75 × 20 = 6; depth 0 lies in the camera's
  // own plane.
  ExpectNear(camera->ViewportToWorldPoint({0.25f, 0.75f, 0.0f}), {2.6875f, 6.0f, -10.0f});
}

TEST_F(PortraitCamera, LandscapeScreenWidensTheViewAroundTheCamera) {
  // Changed after the camera was set up: the view must follow the engine's current screen size.
  // The height stays 20 and the width becomes 20 × 1920 / 1080.
  engine.SetScreenSize({1920, 1080});
  const engine::Bounds view = camera->viewBounds();
  EXPECT_NEAR(view.size().y, 20.0f, kEps);
  EXPECT_NEAR(view.size().x, 35.5556f, 1e-3f);
  EXPECT_NEAR(view.center().x, 5.5f, kEps);
}

TEST_F(PortraitCamera, MovingTheCameraMovesTheView) {
  // Where the follow puts the camera for a character at x = 0: 5.5 units from the left edge.
  camera->transform().SetPosition({0.125f, 1.0f, -10.0f});
  // Half the width is 5.625, so the left edge is at 0.125 - 5.625 = -5.5.
  ExpectNear(camera->ScreenToWorldPoint({0, 0, 0}), {-5.5f, -9.0f, -10.0f});
}

TEST_F(PortraitCamera, RefusesANonPositiveSize) {
  camera->SetOrthographicSize(0.0f);
  camera->SetOrthographicSize(-3.0f);
  // Both refused values leave the earlier size in place.
  EXPECT_EQ(camera->orthographicSize(), 10.0f);
}

TEST(CameraMain, PrefersTheTaggedActiveCameraOfTheCurrentEngine) {
  Engine engine;
  auto& plain = engine.scene().CreateObject("plain").AddComponent<Camera>();
  // With no tagged camera around, an untagged one serves.
  EXPECT_EQ(Camera::main(), &plain);
  auto& taggedObject = engine.scene().CreateObject("tagged");
  taggedObject.SetTag(Camera::MAIN_CAMERA_TAG);
  auto& tagged = taggedObject.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &tagged);
  taggedObject.SetActive(false);
  EXPECT_EQ(Camera::main(), &plain);
  // A disabled component is passed over just as a camera on an inactive object is.
  plain.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  {
    Engine other;  // the newest engine is current; it has no camera of its own
    // Enabled again first, so that the null below comes from the other engine being current and
    // not from this camera being off.
    plain.SetEnabled(true);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main(engine), &plain);
  }
  // Once the inner engine is destroyed, the outer one is current again.
  EXPECT_EQ(Camera::main(), &plain);
}

}  // namespace
