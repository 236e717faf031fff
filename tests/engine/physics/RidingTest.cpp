#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

constexpr float kRestHeight = 0.8f;  // the capsule's centre above a roof top at rest

class Riding : public PhysicsScene, public ::testing::WithParamInterface<Vector3> {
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
