/*
 * Checks that the settings of a rigid body have the promised effect on its motion: constraints,
 * gravity scale, mass, and the velocities of a kinematic body. Each test builds objects in the
 * scene of the PhysicsScene fixture, sets the body up, runs a number of fixed steps and compares
 * the transform or velocity with a value worked out by hand. The expected values assume steps of
 * 0.02 seconds, so 50 steps make one second.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

struct ConstraintCase {
  RigidbodyConstraints2D constraints;
  Vector2 velocity;
  float angularVelocity;
  Vector2 expectedMove;  // after one second; NaN where the axis falls freely
  float expectedRotation;
};

class Constraints : public PhysicsScene, public ::testing::WithParamInterface<ConstraintCase> {};

// A box thrown under gravity for one second.
TEST_P(Constraints, FrozenAxesDoNotMove) {
  const ConstraintCase k = GetParam();
  GameObject& o = scene.CreateObject("Body");
  o.transform().SetPosition({1.0f, 2.0f, 0.0f});
  auto& rb = o.AddComponent<RigidBody2D>();
  o.AddComponent<BoxCollider2D>();
  rb.SetConstraints(k.constraints);
  rb.SetVelocity(k.velocity);
  rb.SetAngularVelocity(k.angularVelocity);
  Step(50);
  const Vector2 moved = Position(o) - Vector2{1.0f, 2.0f};
  // The solver adds gravity to the velocity before it moves the body, so step n falls by n * 9.81
  // * 0.02 * 0.02. Over 50 steps the sum 1 + ... + 50 is 1275, which gives about -5.003. The
  // textbook -4.905 would miss the tolerance of 0.01.
  const float freeFall = -9.81f * 0.02f * 0.02f * 50.0f * 51.0f / 2.0f;
  // NaN marks a free axis and compares unequal even to itself, so it has to be found with isnan.
  EXPECT_NEAR(moved.x, std::isnan(k.expectedMove.x) ? k.velocity.x : k.expectedMove.x, 0.01f);
  EXPECT_NEAR(moved.y, std::isnan(k.expectedMove.y) ? k.velocity.y + freeFall : k.expectedMove.y,
              0.01f);
  EXPECT_NEAR(o.transform().rotation(), k.expectedRotation, 0.5f);
  if (k.constraints == RigidbodyConstraints2D::FreezePosition) {
    EXPECT_EQ(rb.velocity(), (Vector2{0.0f, 0.0f})) << "a dead character must read as still";
  }
}

constexpr float kFree = NAN;

INSTANTIATE_TEST_SUITE_P(
    Sets, Constraints,
    ::testing::Values(
        ConstraintCase{RigidbodyConstraints2D::None, {3.0f, 2.0f}, 90.0f, {kFree, kFree}, 90.0f},
        ConstraintCase{
            RigidbodyConstraints2D::FreezePosition, {3.0f, 2.0f}, 90.0f, {0.0f, 0.0f}, 90.0f},
        ConstraintCase{
            RigidbodyConstraints2D::FreezePositionX, {3.0f, 2.0f}, 0.0f, {0.0f, kFree}, 0.0f},
        ConstraintCase{
            RigidbodyConstraints2D::FreezePositionY, {3.0f, 2.0f}, 0.0f, {kFree, 0.0f}, 0.0f},
        ConstraintCase{
            RigidbodyConstraints2D::FreezeRotation, {3.0f, 2.0f}, 90.0f, {kFree, kFree}, 0.0f}));

class GravityScale : public PhysicsScene, public ::testing::WithParamInterface<float> {};

TEST_P(GravityScale, ScalesTheFall) {
  GameObject& o = scene.CreateObject("Body");
  auto& rb = o.AddComponent<RigidBody2D>();
  o.AddComponent<CapsuleCollider2D>();
  rb.SetGravityScale(GetParam());
  Step(50);
  EXPECT_NEAR(Position(o).y, -9.81f * GetParam() * 0.02f * 0.02f * 50.0f * 51.0f / 2.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScale, ::testing::Values(0.0f, 1.0f, 2.5f));

// A light box runs into a heavy one without gravity or friction and they move on together: the
// shared speed shows both masses, whatever the boxes' areas.
TEST_F(PhysicsScene, MassDecidesTheSharedSpeedAfterAnInelasticHit) {
  physics.SetGravity({0.0f, 0.0f});
  GameObject& light = scene.CreateObject("Light");
  auto& a = light.AddComponent<RigidBody2D>();
  light.AddComponent<BoxCollider2D>().SetSize({2.0f, 2.0f});
  a.SetFriction(0.0f);
  a.SetVelocity({4.0f, 0.0f});
  GameObject& heavy = scene.CreateObject("Heavy");
  heavy.transform().SetPosition({4.0f, 0.0f, 0.0f});
  auto& b = heavy.AddComponent<RigidBody2D>();
  heavy.AddComponent<BoxCollider2D>();
  b.SetFriction(0.0f);
  b.SetMass(3.0f);
  // Takes one step before the boxes meet, so that the changes below reach bodies that are already
  // being simulated. The gap of 2.5 at speed 4 closes after about 0.63 seconds, well within the 40
  // steps that follow.
  Step();
  // Settings changed on live bodies must keep the mass.
  a.SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  b.SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  b.SetBodyType(BodyType2D::Kinematic);
  b.SetBodyType(BodyType2D::Dynamic);
  Step(40);
  // Momentum is kept: 4 * 1 = (1 + 3) * v gives v = 1, with the default mass of 1 for the light
  // box. If mass came from the areas, 4 and 1, the shared speed would be 16 / 5 = 3.2.
  EXPECT_NEAR(a.velocity().x, 1.0f, 0.05f);
  EXPECT_NEAR(b.velocity().x, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(b.mass(), 3.0f);
}

TEST_F(PhysicsScene, KinematicBodyMovedByVelocityWritesItsTransform) {
  GameObject& o = Roof("Lift", {0.0f, 0.0f}, {1.0f, 1.0f});
  Body(o).SetVelocity({0.0f, 2.0f});
  Body(o).SetAngularVelocity(45.0f);
  Step(50);
  // One second at speed 2 with no fall mixed in: gravity does not act on a kinematic body.
  EXPECT_NEAR(Position(o).y, 2.0f, 1e-3f);
  EXPECT_NEAR(o.transform().rotation(), 45.0f, 0.01f);
}

}  // namespace
}  // namespace physics_test
