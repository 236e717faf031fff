#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/gameplay/CameraManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateSO.h"

namespace {

using engine::ScreenSize;
using engine::Vector3;
using game::GameState;

constexpr float kStep = 0.02f;            // one physics step per frame
constexpr float kPortraitWidth = 11.25f;  // height 20 on 1080 × 1920

// The play camera: orthographic size 10 (a view 20 units high) on a 1080 × 1920 screen, z -10,
// following a character that starts at x = 0.
class CameraManagerTest : public ::testing::Test {
 protected:
  explicit CameraManagerTest(ScreenSize screen = {1080, 1920}) {
    engine.SetScreenSize(screen);
    engine::Scene::Batch batch(scene);
    character = &scene.CreateObject("Player");
    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject.transform().SetPosition({0.0f, 1.0f, -10.0f});
    cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(10.0f);
    camera = &cameraObject.AddComponent<game::CameraManager>();
    camera->gameStateSO = &state;
    camera->resolutionChangedEvent = &resized;
    camera->followTransform = &character->transform();

    auto& listener = cameraObject.AddComponent<game::GameEventListener>();
    listener.SetGameEvent(&resized);
    listener.GetResponse().Add(&cameraObject, [this] { ++resizes; });
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) {
      engine.Tick(kStep);
    }
  }
  Vector3 CameraPosition() const { return camera->transform().position(); }
  float CameraX() const { return CameraPosition().x; }
  float LeftEdge() const { return CameraX() - camera->ViewWidth() * 0.5f; }
  void PlaceCharacter(float x) { character->transform().SetPosition({x, 3.0f, 0.0f}); }

  engine::Engine engine;
  engine::Scene& scene = engine.scene();
  engine::LogCapture log;
  game::GameStateSO& state = engine.assets().Create<game::GameStateSO>("GameStateSO");
  game::GameEvent& resized = engine.assets().Create<game::GameEvent>("resolutionChanged");
  engine::GameObject* character = nullptr;
  game::CameraManager* camera = nullptr;
  int resizes = 0;
};

TEST_F(CameraManagerTest, InitPutsTheCharacterCamXUnitsRightOfTheLeftEdge) {
  EXPECT_FLOAT_EQ(camera->ViewHeight(), 20.0f);
  EXPECT_FLOAT_EQ(camera->ViewWidth(), kPortraitWidth);
  camera->Init();
  EXPECT_FLOAT_EQ(CameraX(), 0.125f);
  EXPECT_EQ(CameraPosition().y, 1.0f);
  EXPECT_EQ(CameraPosition().z, -10.0f);

  PlaceCharacter(42.0f);
  camera->Init();
  EXPECT_FLOAT_EQ(LeftEdge(), 42.0f - 5.5f);
}

TEST_F(CameraManagerTest, DriftsRightWhileTheCharacterWaitsDuringARun) {
  state.currentGameState = GameState::InGame;
  camera->Init();
  Steps(50);  // one second
  EXPECT_NEAR(CameraX(), 0.125f + 0.75f, 1e-4f);
  EXPECT_FALSE(camera->IsCatchingUp());
  EXPECT_EQ(resizes, 0);
}

TEST_F(CameraManagerTest, CatchesUpFiveUnitsInAboutAFiftiethOfASecondThenDriftsAgain) {
  state.currentGameState = GameState::InGame;
  camera->Init();
  PlaceCharacter(5.0f);  // the landing put it 5 units ahead: the target is 5.125

  const Vector3 start = CameraPosition();
  const Vector3 target{5.125f, 1.0f, start.z};
  Steps(1);  // the catch-up begins where the camera stands
  EXPECT_TRUE(camera->IsCatchingUp());
  EXPECT_FLOAT_EQ(CameraX(), 0.125f);
  Steps(1);  // 0.02 s of 0.05 s: 40 % of the way along the arc between the two positions
  EXPECT_GT(CameraX(), 0.125f + 1.0f);
  EXPECT_LT(CameraX(), 5.125f - 2.0f);
  EXPECT_NEAR(CameraPosition().Magnitude(),
              start.Magnitude() + 0.4f * (target.Magnitude() - start.Magnitude()), 1e-4f);
  // The arc (about the world origin) leaves the line y = 1 for the catch-up's few steps.
  EXPECT_NEAR(CameraPosition().y, 1.0f, 0.05f);
  Steps(1);  // 0.04 s: not there yet
  EXPECT_LT(CameraX(), 5.125f);
  Steps(1);  // 0.06 s: there, exactly (the target keeps the camera's z, which the arc moved)
  EXPECT_EQ(CameraX(), 5.125f);
  EXPECT_EQ(CameraPosition().y, 1.0f);

  Steps(1);
  EXPECT_FALSE(camera->IsCatchingUp());
  EXPECT_NEAR(CameraX(), 5.125f + kStep * 0.75f, 1e-5f);
}

// A revive while a catch-up was still marked as running puts the character behind where that
// catch-up began. The camera must stand at the new target, not jump back ahead to the old start.
TEST_F(CameraManagerTest, ACatchUpWhoseTargetIsNotRightOfItsStartSnapsToTheTarget) {
  state.currentGameState = GameState::InGame;
  camera->Init();
  PlaceCharacter(5.0f);
  Steps(2);
  ASSERT_TRUE(camera->IsCatchingUp());

  state.currentGameState = GameState::GameOver;
  Steps(1);
  PlaceCharacter(-10.0f);
  camera->Init();
  state.currentGameState = GameState::InGame;
  PlaceCharacter(-9.5f);  // settles a little to the right
  Steps(1);
  EXPECT_FLOAT_EQ(CameraX(), -9.375f);
  EXPECT_TRUE(std::isfinite(CameraX()));
  Steps(1);
  EXPECT_NEAR(CameraX(), -9.375f + kStep * 0.75f, 1e-5f);
}

TEST_F(CameraManagerTest, AScreenTurnedSidewaysKeepsTheLeftEdgeAndIsAnnouncedOnce) {
  for (GameState s : {GameState::Pending, GameState::GameOver}) {
    SCOPED_TRACE(static_cast<int>(s));
    state.currentGameState = s;
    camera->Init();
    const float left = LeftEdge();
    const float before = CameraX();
    resizes = 0;

    engine.SetScreenSize({1920, 1080});
    Steps(1);
    EXPECT_FLOAT_EQ(camera->ViewWidth(), 20.0f * 1920.0f / 1080.0f);  // 35.56
    EXPECT_NEAR(CameraX() - before, 12.15f, 0.01f);
    EXPECT_NEAR(LeftEdge(), left, 1e-4f);
    EXPECT_EQ(resizes, 1);

    Steps(50);  // out of a run nothing else moves the camera
    EXPECT_NEAR(CameraX() - before, 12.15f, 0.01f);
    EXPECT_EQ(resizes, 1);

    engine.SetScreenSize({1080, 1920});
    Steps(1);
    EXPECT_NEAR(CameraX(), before, 1e-4f);
    EXPECT_EQ(resizes, 2);
  }
}

TEST_F(CameraManagerTest, AScreenWithoutAreaIsIgnored) {
  state.currentGameState = GameState::Pending;
  camera->Init();
  const float before = CameraX();
  for (ScreenSize empty : {ScreenSize{0, 1080}, ScreenSize{1920, 0}, ScreenSize{0, 0}}) {
    engine.SetScreenSize(empty);
    Steps(2);
    EXPECT_EQ(CameraX(), before);
    EXPECT_EQ(camera->ViewWidth(), kPortraitWidth);
    EXPECT_EQ(resizes, 0);
  }
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "CameraManager: screen without area ignored"));

  engine.SetScreenSize({1920, 1080});  // back with an area: measured against the last good view
  Steps(1);
  EXPECT_NEAR(CameraX() - before, 12.15f, 0.01f);
  EXPECT_EQ(resizes, 1);
}

TEST_F(CameraManagerTest, NothingHappensWhileTheCharacterIsHidden) {
  state.currentGameState = GameState::InGame;
  camera->Init();
  const float before = CameraX();
  character->SetActive(false);
  PlaceCharacter(20.0f);
  engine.SetScreenSize({1920, 1080});
  Steps(25);
  EXPECT_EQ(CameraX(), before);
  EXPECT_EQ(resizes, 0);

  character->SetActive(true);
  Steps(1);
  EXPECT_EQ(resizes, 1);
  EXPECT_TRUE(camera->IsCatchingUp());
}

class CameraOnAnEmptyScreenTest : public CameraManagerTest {
 protected:
  CameraOnAnEmptyScreenTest() : CameraManagerTest({1080, 0}) {}
};

// Created while the screen had no area (a window still opening): the view is measured once the
// screen has one, with nothing to shift and nothing announced.
TEST_F(CameraOnAnEmptyScreenTest, MeasuresTheViewOnceTheScreenHasAnArea) {
  EXPECT_EQ(camera->ViewWidth(), 0.0f);
  engine.SetScreenSize({1080, 1920});
  Steps(1);
  EXPECT_FLOAT_EQ(camera->ViewWidth(), kPortraitWidth);
  EXPECT_EQ(CameraX(), 0.0f);
  EXPECT_EQ(resizes, 0);
  camera->Init();
  EXPECT_FLOAT_EQ(CameraX(), 0.125f);
}

}  // namespace
