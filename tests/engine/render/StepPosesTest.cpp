#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/StepPoses.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using physics_test::PhysicsScene;
using physics_test::StepMover;

class DrawnPose : public PhysicsScene {
 protected:
  void SetUp() override {
    engine.AddSystem(render);
    engine.Provide(&render);
  }
  void TearDown() override {
    engine.RemoveSystem(render);
    engine.Provide<engine::RenderSystem>(nullptr);
  }

  engine::RenderSystem render;
};

// At 60 frames a second the 50 Hz steps leave a frame without a step every sixth frame: the
// stepped pose stands still there, the drawn one goes on between the last two steps.
TEST_F(DrawnPose, AFlightIsDrawnBetweenItsStepsEveryFrame) {
  engine::GameObject& flyer = Capsule("flyer", {0.0f, 0.0f});
  engine::GameObject& mover = Roof("mover", {10.0f, 0.0f}, {2.0f, 1.0f});
  mover.AddComponent<StepMover>().perStep = {0.05f, 0.0f, 0.0f};
  Step();
  Body(flyer).SetVelocity({6.0f, 12.0f});
  Step();

  struct Seen {
    float stepped;
    float drawn;
  };
  std::vector<Seen> flyerSeen;
  std::vector<Seen> moverSeen;
  int framesWithoutStep = 0;
  float last = flyer.transform().position().x;
  for (int frame = 0; frame < 30; ++frame) {
    engine.Tick(1.0f / 60.0f);
    const float stepped = flyer.transform().position().x;
    framesWithoutStep += stepped == last ? 1 : 0;
    last = stepped;
    flyerSeen.push_back({stepped, render.DrawnPosition(engine, flyer.transform()).x});
    moverSeen.push_back(
        {mover.transform().position().x, render.DrawnPosition(engine, mover.transform()).x});
  }
  EXPECT_GE(framesWithoutStep, 4) << "the steps and the frames do not line up";
  for (const std::vector<Seen>* seen : {&flyerSeen, &moverSeen}) {
    for (std::size_t i = 1; i < seen->size(); ++i) {
      const Seen& now = (*seen)[i];
      EXPECT_GT(now.drawn, (*seen)[i - 1].drawn) << "frame " << i;
      // A step behind at most: never past the stepped pose.
      EXPECT_LE(now.drawn, now.stepped) << "frame " << i;
    }
  }
  // What the game reads stays the stepped pose: drawing left it where the step put it.
  const engine::Vector3 before = flyer.transform().position();
  render.Render(engine);
  EXPECT_EQ(flyer.transform().position(), before);
}

TEST(StepPoses, RidersFollowTheirRoofAndSnapsAreNotBlended) {
  engine::Engine engine;
  engine::GameObject& roof = engine.scene().CreateObject("roof");
  engine::GameObject& rider = engine.scene().CreateObject("rider");
  rider.transform().SetParent(&roof.transform(), false);
  rider.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  engine::StepPoses poses;
  auto step = [&](float roofX) {
    roof.transform().SetLocalPosition({roofX, 0.0f, 0.0f});
    poses.Track(roof.transform());
    poses.Track(rider.transform());
    poses.EndStep();
  };
  step(0.0f);
  step(2.0f);

  poses.Apply(0.25f);
  EXPECT_EQ(roof.transform().position(), (engine::Vector3{0.5f, 0.0f, 0.0f}));
  EXPECT_EQ(rider.transform().position(), (engine::Vector3{0.5f, 1.0f, 0.0f}));
  poses.Restore();
  EXPECT_EQ(rider.transform().position(), (engine::Vector3{2.0f, 1.0f, 0.0f}));
  EXPECT_EQ(poses.DrawnPosition(rider.transform(), 0.25f), (engine::Vector3{0.5f, 1.0f, 0.0f}));
  EXPECT_EQ(rider.transform().position(), (engine::Vector3{2.0f, 1.0f, 0.0f}));

  // Put somewhere else by code after the step: drawn there, and the next step blends from there.
  roof.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  EXPECT_EQ(poses.DrawnPosition(roof.transform(), 0.5f).x, 10.0f);
  poses.NoteSnaps();
  step(12.0f);
  EXPECT_EQ(poses.DrawnPosition(roof.transform(), 0.5f).x, 11.0f);

  // A rider that changes roofs jumps with the change: no blend across it.
  rider.transform().SetParent(nullptr, true);
  poses.Track(roof.transform());
  poses.Track(rider.transform());
  poses.EndStep();
  EXPECT_EQ(poses.DrawnPosition(rider.transform(), 0.5f), rider.transform().position());

  // Not tracked in the last step: drawn as it stands.
  poses.Track(rider.transform());
  poses.EndStep();
  roof.transform().SetLocalPosition({20.0f, 0.0f, 0.0f});
  EXPECT_EQ(poses.DrawnPosition(roof.transform(), 0.5f).x, 20.0f);
}

}  // namespace
