#include <functional>

#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "game/gameplay/BgBuilding.h"
#include "tests/game/gameplay/BackgroundTestWorld.h"

namespace {

using backdrop_test::BackdropWorld;

// Runs a callback in its Update: work done inside a frame, as a stage set-up is.
struct InFrame : engine::Component {
  std::function<void()> call;
  void Update() override {
    if (call) {
      call();
      call = nullptr;
    }
  }
};

class BgBuildingTest : public ::testing::Test {
 protected:
  game::BgBuilding& Piece(float followCameraRate, float movingRateByTime) {
    game::BgBuilding* piece =
        world.Piece("piece", 2.0f, followCameraRate).Instantiate(world.engine.scene(), nullptr);
    piece->movingRateByTime = movingRateByTime;
    return *piece;
  }

  void MoveCamera(float dx) { world.camera->transform().Translate({dx, 0.0f, 0.0f}); }

  float ScreenX(const game::BgBuilding& piece) const {
    return piece.transform().position().x - world.camera->transform().position().x;
  }

  BackdropWorld world;
};

TEST_F(BgBuildingTest, FollowsItsShareOfTheCameraOrDriftsPerFrame) {
  struct Case {
    float followCameraRate;
    float movingRateByTime;
    float worldMotionPerFrame;  // with the camera moving 0.5 to the right every frame
  };
  const Case cases[] = {
      {1.0f, 0.0f, 0.5f},   // fixed on screen
      {0.5f, 0.0f, 0.25f},  // half the play field's scroll
      {0.5f, 0.3f, 0.25f},  // the drift only counts without a follow rate
      {0.0f, 0.0f, 0.0f},   // stands in the world: scrolls with the play field
      {0.0f, 0.1f, 0.6f},   // fixed on screen, drifting 0.1 every frame
      {0.0f, -0.2f, 0.3f},
  };
  for (const Case& c : cases) {
    game::BgBuilding& piece = Piece(c.followCameraRate, c.movingRateByTime);
    piece.Init({4.0f, -7.0f});
    world.Frame();
    const float start = piece.transform().position().x;
    for (int frame = 1; frame <= 30; ++frame) {
      MoveCamera(0.5f);
      world.Frame();
      EXPECT_NEAR(piece.transform().position().x, start + c.worldMotionPerFrame * frame, 1e-3f)
          << "rates " << c.followCameraRate << ", " << c.movingRateByTime << " frame " << frame;
    }
    EXPECT_EQ(piece.transform().position().y, -7.0f);
    EXPECT_EQ(piece.transform().position().z, 0.0f);
    piece.gameObject().SetActive(false);
  }
}

TEST_F(BgBuildingTest, RateOneNeverMovesOnScreenWhateverTheCameraDoes) {
  game::BgBuilding& piece = Piece(1.0f, 0.0f);
  piece.Init({1.5f, 0.0f});
  const float screenX = ScreenX(piece);
  const float steps[] = {0.3f, 2.0f, -1.0f, 0.0f, 17.25f, 0.01f};
  for (float dx : steps) {
    MoveCamera(dx);
    world.Frame();
    EXPECT_NEAR(ScreenX(piece), screenX, 1e-4f);
  }
}

// Pieces live under their spawner; what they follow is world motion whatever that parent does.
TEST_F(BgBuildingTest, FollowsInTheWorldUnderAMovedOrScaledParent) {
  for (const engine::Vector3 scale : {engine::Vector3{1, 1, 1}, engine::Vector3{2, 0.5f, 1}}) {
    engine::GameObject& spawner = world.engine.scene().CreateObject("spawner");
    spawner.transform().SetPosition({7.0f, -1.0f, 0.0f});
    spawner.transform().SetLocalScale(scale);
    game::BgBuilding& piece = Piece(0.5f, 0.0f);
    piece.transform().SetParent(&spawner.transform(), true);
    piece.Init({2.0f, -4.0f});
    world.Frame();
    for (int frame = 1; frame <= 4; ++frame) {
      MoveCamera(1.0f);
      world.Frame();
      EXPECT_NEAR(piece.transform().position().x, 2.0f + 0.5f * frame, 1e-4f)
          << "scale " << scale.x;
      EXPECT_NEAR(piece.transform().position().y, -4.0f, 1e-4f);
    }
  }
}

// The stage set-up begins the rows and then snaps the camera back to the start in the same
// frame: the snap is where the pieces start from, not motion they follow.
TEST_F(BgBuildingTest, ACameraJumpInTheFrameOfInitIsItsStartingPoint) {
  game::BgBuilding& piece = Piece(0.7f, 0.0f);
  MoveCamera(300.0f);
  world.Frame();
  auto& setUp = world.engine.scene().CreateObject("set-up").AddComponent<InFrame>();
  setUp.call = [&] {
    piece.Init({-3.0f, -5.0f});
    MoveCamera(-300.0f);
  };
  world.Frame();
  EXPECT_FLOAT_EQ(piece.transform().position().x, -3.0f);
  MoveCamera(1.0f);
  world.Frame();
  EXPECT_NEAR(piece.transform().position().x, -2.3f, 1e-4f);
}

// A piece switched off for a while catches up in one step: the camera's travel, and one drift
// for each frame it missed. Where it is drawn is known before it moves.
TEST_F(BgBuildingTest, FollowCatchesUpWhatAnOffPieceMissed) {
  struct Case {
    float followCameraRate;
    float movingRateByTime;
  };
  for (const Case c : {Case{0.5f, 0.0f}, Case{0.0f, 0.1f}, Case{0.0f, 0.0f}}) {
    game::BgBuilding& awake = Piece(c.followCameraRate, c.movingRateByTime);
    game::BgBuilding& off = Piece(c.followCameraRate, c.movingRateByTime);
    awake.Init({4.0f, 0.0f});
    off.Init({4.0f, 0.0f});
    world.Frame();
    off.gameObject().SetActive(false);
    for (int frame = 0; frame < 12; ++frame) {
      MoveCamera(0.75f);
      world.Frame();
    }
    const float cameraX = world.camera->transform().position().x;
    const int frame = world.engine.time().frameCount();
    EXPECT_NEAR(off.FollowedX(cameraX, frame), awake.transform().position().x, 1e-4f);
    off.gameObject().SetActive(true);
    off.Follow();
    EXPECT_NEAR(off.transform().position().x, awake.transform().position().x, 1e-4f)
        << "rates " << c.followCameraRate << ", " << c.movingRateByTime;
    off.Follow();
    EXPECT_NEAR(off.transform().position().x, awake.transform().position().x, 1e-4f)
        << "a second catch-up in the same frame moves nothing";
    awake.gameObject().SetActive(false);
    off.gameObject().SetActive(false);
  }
}

TEST_F(BgBuildingTest, SpriteWidthIsItsBoundsWidth) {
  game::BgBuilding& piece = Piece(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(piece.SpriteWidth(), 2.0f);
  piece.transform().SetLocalScale({1.5f, 1.0f, 1.0f});
  EXPECT_FLOAT_EQ(piece.SpriteWidth(), 3.0f);
}

}  // namespace
