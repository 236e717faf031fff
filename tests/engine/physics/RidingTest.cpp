#include <utility>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

constexpr float kRestHeight = 0.8f;  // the capsule's centre above a roof top at rest

class RestingOnRoof : public PhysicsScene {
 protected:
  // A capsule at rest (and asleep) on a kinematic roof whose top is at y = 0.
  void SetUp() override {
    roof = &Roof("Roof", {0.0f, -0.5f}, {4.0f, 1.0f});
    player = &Capsule("Player", {0.0f, kRestHeight + 0.05f});
    Step(75);
    ASSERT_EQ(Body(*player).velocity(), (Vector2{0.0f, 0.0f}));
  }
  GameObject* roof = nullptr;
  GameObject* player = nullptr;
};

class Riding : public RestingOnRoof, public ::testing::WithParamInterface<Vector3> {
 protected:
  // The roof, carrying the sleeping capsule, shuttles back and forth (by the test's motion) for 60
  // steps: the capsule keeps its place on it and sleeps on at every step.
  void ShuttleWithTheCapsuleAsleep();
};

TEST_P(Riding, ParentedCapsuleMovesWithTheRoofThenFallsWhenItLeaves) {
  const Vector3 perStep = GetParam();
  const Vector2 start = Position(*player);
  player->transform().SetParent(&roof->transform(), true);
  auto& mover = roof->AddComponent<StepMover>();
  mover.perStep = perStep;
  Step(40);
  const Vector2 moved = Position(*player) - start;
  EXPECT_NEAR(moved.x, perStep.x * 40.0f, 0.02f);
  EXPECT_NEAR(moved.y, perStep.y * 40.0f, 0.02f);
  EXPECT_NEAR(Position(*player).y - (Position(*roof).y + 0.5f), kRestHeight, 0.03f);
  EXPECT_EQ(Log(*player).collisions.size(), 1u) << "riding must not re-enter the roof";

  // Off the roof and left to sleep; then the roof is teleported away from under it.
  mover.SetEnabled(false);
  player->transform().SetParent(nullptr, true);
  Step(75);
  const float restingY = Position(*player).y;
  roof->transform().Translate({10.0f, 0.0f, 0.0f});
  Step(25);
  EXPECT_LT(Position(*player).y, restingY - 0.5f) << "left hovering where the roof was";
}

// Moves its object by perStep every physics step, turning round every turnEvery steps.
struct ShuttleMover : Component {
  Vector3 perStep;
  int turnEvery = 15;
  int steps = 0;
  void FixedUpdate() override {
    if (steps++ % turnEvery == turnEvery - 1) {
      perStep = perStep * -1.0f;
    }
    transform().Translate(perStep);
  }
};

void Riding::ShuttleWithTheCapsuleAsleep() {
  const Vector2 onRoof = Position(*player) - Position(*roof);
  roof->AddComponent<ShuttleMover>().perStep = GetParam();
  for (int i = 0; i < 60; ++i) {
    Step();
    const Vector2 offset = Position(*player) - Position(*roof);
    ASSERT_NEAR(offset.x, onRoof.x, 1e-4f) << "step " << i;
    ASSERT_NEAR(offset.y, onRoof.y, 1e-4f) << "step " << i;
    ASSERT_TRUE(Body(*player).IsSleeping()) << "step " << i;
  }
}

// Asleep on a roof that carries it back and forth, the capsule sleeps on: it keeps its place on
// the roof (neither left hovering by a sinking roof nor pushed into a rising one) and meets
// nothing new.
TEST_P(Riding, SleepsOnWhileItsRoofCarriesItBackAndForth) {
  player->transform().SetParent(&roof->transform(), true);
  Step(40);  // re-parenting may move it by a rounding error, which wakes it
  ASSERT_TRUE(Body(*player).IsSleeping());
  ASSERT_NO_FATAL_FAILURE(ShuttleWithTheCapsuleAsleep());
  EXPECT_EQ(Body(*player).velocity(), (Vector2{0.0f, 0.0f}));
  EXPECT_EQ(Log(*player).collisions.size(), 1u);
}

// The roof's body changes under the rider (its RigidBody2D switched off leaves its collider a
// fixed body of its own, and a new building takes up what the old body left): carried by the
// roof's new body, the capsule sleeps on as before.
TEST_P(Riding, SleepsOnAfterItsRoofChangesBody) {
  player->transform().SetParent(&roof->transform(), true);
  Step(40);
  roof->GetComponent<RigidBody2D>()->SetEnabled(false);
  Roof("Elsewhere", {30.0f, -0.5f}, {4.0f, 1.0f});
  Step(40);
  ASSERT_TRUE(Body(*player).IsSleeping());
  ASSERT_NO_FATAL_FAILURE(ShuttleWithTheCapsuleAsleep());
}

// A jump from a roof that carried the sleeping capsule flies as a jump of a capsule that was
// kept awake on the same ride does (a rising roof gives both the same push at the take-off).
TEST_P(Riding, AJumpFromACarriedRestFliesAsFromAnAwakeRide) {
  GameObject& otherRoof = Roof("OtherRoof", {100.0f, -0.5f}, {4.0f, 1.0f});
  GameObject& awake = Capsule("Awake", {100.0f, kRestHeight + 0.05f});
  Step(75);
  player->transform().SetParent(&roof->transform(), true);
  awake.transform().SetParent(&otherRoof.transform(), true);
  Step(40);
  roof->AddComponent<ShuttleMover>().perStep = GetParam();
  otherRoof.AddComponent<ShuttleMover>().perStep = GetParam();
  for (int i = 0; i < 20; ++i) {
    Body(awake).SetGravityScale(1.0f);  // a change of settings wakes the body
    Step();
  }
  ASSERT_TRUE(Body(*player).IsSleeping());
  ASSERT_FALSE(Body(awake).IsSleeping());
  const Vector2 from = Position(*player);
  const Vector2 awakeFrom = Position(awake);
  for (GameObject* o : {player, &awake}) {
    o->transform().SetParent(nullptr, true);
    Body(*o).SetVelocity({6.0f, 6.0f});
  }
  Step(15);
  const Vector2 flown = Position(*player) - from;
  const Vector2 awakeFlown = Position(awake) - awakeFrom;
  EXPECT_NEAR(flown.x, awakeFlown.x, 1e-3f);
  EXPECT_NEAR(flown.y, awakeFlown.y, 1e-3f);
  EXPECT_NEAR(Body(*player).velocity().x, Body(awake).velocity().x, 1e-3f);
  EXPECT_NEAR(Body(*player).velocity().y, Body(awake).velocity().y, 1e-3f);
  EXPECT_GT(flown.y, 1.0f) << "left the roof";
}

// Awake and carried, with nothing else in reach, the capsule moves on its roof as it would on a
// still one: dropped from above a moving roof that carries it, it lands at the same place on the
// roof, and the landing is reported where it happened.
TEST_P(Riding, AnAwakeRiderLandsOnItsMovingRoofAsOnAStillOne) {
  GameObject& movingRoof = Roof("MovingRoof", {50.0f, -0.5f}, {4.0f, 1.0f});
  GameObject& stillRoof = Roof("StillRoof", {100.0f, -0.5f}, {4.0f, 1.0f});
  GameObject& carried = Capsule("Carried", {51.0f, 1.5f});
  GameObject& dropped = Capsule("Dropped", {101.0f, 1.5f});
  Step();
  carried.transform().SetParent(&movingRoof.transform(), true);
  movingRoof.AddComponent<ShuttleMover>().perStep = GetParam();
  Vector2 carriedAt;
  Vector2 droppedAt;
  for (int i = 0; i < 60; ++i) {
    Step();
    if (carriedAt == Vector2{} && !Log(carried).collisions.empty()) {
      carriedAt = Log(carried).collisions.front().point - Position(movingRoof);
    }
    if (droppedAt == Vector2{} && !Log(dropped).collisions.empty()) {
      droppedAt = Log(dropped).collisions.front().point - Position(stillRoof);
    }
  }
  ASSERT_EQ(Log(carried).collisions.size(), 1u);
  ASSERT_EQ(Log(dropped).collisions.size(), 1u);
  EXPECT_NEAR(carriedAt.x, droppedAt.x, 0.06f);  // the roof moves on during the step
  EXPECT_NEAR(carriedAt.y, droppedAt.y, 0.06f);
  const Vector2 onMoving = Position(carried) - Position(movingRoof);
  const Vector2 onStill = Position(dropped) - Position(stillRoof);
  EXPECT_NEAR(onMoving.x, onStill.x, 1e-3f);
  EXPECT_NEAR(onMoving.y, onStill.y, 1e-3f);
}

// Carried asleep toward a wall across its way, or with the wall coming toward it, the capsule
// meets the wall and is held back by it instead of passing through.
class MeetingAWall : public RestingOnRoof,
                     public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(MeetingAWall, ACarriedSleeperMeetsAWallInItsWay) {
  const auto [roofStep, wallStep] = GetParam();
  GameObject& wall = Roof("Wall", {2.0f, 1.5f}, {1.0f, 2.8f});  // its bottom clears the roof
  player->transform().SetParent(&roof->transform(), true);
  Step(40);
  ASSERT_TRUE(Body(*player).IsSleeping());
  roof->AddComponent<StepMover>().perStep = {roofStep, 0.0f, 0.0f};
  wall.AddComponent<StepMover>().perStep = {wallStep, 0.0f, 0.0f};
  Step(40);
  ASSERT_FALSE(Log(*player).collisions.empty());
  EXPECT_EQ(Log(*player).collisions.back().gameObject, &wall);
  const float wallFace = Position(wall).x - 0.5f;
  EXPECT_LT(Position(*player).x + CAPSULE_SIZE.x * 0.5f, wallFace + 0.05f) << "went into the wall";
}

INSTANTIATE_TEST_SUITE_P(Ways, MeetingAWall,
                         ::testing::Values(std::pair{0.05f, 0.0f}, std::pair{0.02f, -0.05f}));

INSTANTIATE_TEST_SUITE_P(Moves, Riding,
                         ::testing::Values(Vector3{0.05f, 0.0f, 0.0f}, Vector3{-0.05f, 0.0f, 0.0f},
                                           Vector3{0.0f, -0.03f, 0.0f},
                                           Vector3{0.0f, 0.03f, 0.0f}));

enum class RoofKind { Kinematic, Static, FixedShape };

class TeleportedRoof : public PhysicsScene, public ::testing::WithParamInterface<RoofKind> {};

// Box2D neither wakes a sleeping body when what it rests on is teleported, nor can a static
// body be woken at all: the engine wakes what touches a moved body.
TEST_P(TeleportedRoof, DropsTheSleepingCapsuleOnIt) {
  GameObject& roof =
      Roof("Roof", {0.0f, -0.5f}, {4.0f, 1.0f},
           GetParam() == RoofKind::Static ? BodyType2D::Static : BodyType2D::Kinematic);
  if (GetParam() == RoofKind::FixedShape) {
    roof.GetComponent<RigidBody2D>()->SetEnabled(false);
  }
  GameObject& player = Capsule("Player", {0.0f, kRestHeight + 0.05f});
  Step(75);
  ASSERT_EQ(Log(player).collisions.size(), 1u);
  roof.transform().Translate({10.0f, 0.0f, 0.0f});
  Step(25);
  EXPECT_LT(Position(player).y, kRestHeight - 0.5f) << "left hovering where the roof was";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TeleportedRoof,
                         ::testing::Values(RoofKind::Kinematic, RoofKind::Static,
                                           RoofKind::FixedShape));

TEST_F(PhysicsScene, UnparentedCapsuleStaysWhileTheRoofSlidesUnderIt) {
  GameObject& roof = Roof("Roof", {0.0f, -0.5f}, {4.0f, 1.0f});
  GameObject& player = Capsule("Player", {0.0f, kRestHeight + 0.05f});
  Step(30);
  const float x = Position(player).x;
  roof.AddComponent<StepMover>().perStep = {0.02f, 0.0f, 0.0f};
  Step(40);
  EXPECT_NEAR(Position(player).x, x, 0.05f);
  EXPECT_NEAR(Position(player).y, kRestHeight, 0.03f);
}

}  // namespace
}  // namespace physics_test
