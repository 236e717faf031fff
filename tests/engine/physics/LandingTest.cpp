/*
 * Throws a capsule with a trigger child onto a kinematic roof and checks what physics reports and
 * where the capsule stops. The test steps the world until the player's log gains an entry, then
 * until its velocity is zero, and reads the logs last. The roof's body sits on the parent and its
 * collider on a child, so the expectations also tell which of the two each reported field names.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

struct BuildingMarker : Component {};

// Looks up the building of whatever enters its trigger, as the score trigger does.
struct RoofFinder : Component {
  std::vector<BuildingMarker*> found;
  void OnTriggerEnter(Collider& other) override {
    found.push_back(other.gameObject().GetComponentInParent<BuildingMarker>());
  }
};

struct LandingCase {
  float friction;
  Vector2 capsuleSize;
};

class Landing : public PhysicsScene, public ::testing::WithParamInterface<LandingCase> {};

// The character's shortest jump (4.5, 4.5) from the air onto a roof whose box sits on a child of
// the building, with a trigger child on the character. A lying capsule touches the roof with all
// three of its pieces.
TEST_P(Landing, LandsOnceReportsTheRoofAndComesToRestExactly) {
  const float friction = GetParam().friction;
  const Vector2 size = GetParam().capsuleSize;
  GameObject& building = scene.CreateObject("Building");
  auto& marker = building.AddComponent<BuildingMarker>();
  building.transform().SetPosition({7.0f, -0.5f, 0.0f});
  auto& roofBody = building.AddComponent<RigidBody2D>();
  roofBody.SetBodyType(BodyType2D::Kinematic);
  roofBody.SetFriction(friction);
  GameObject& box = scene.CreateObject("Box", &building.transform());
  box.SetTag("Building");
  // Box centre (7, -0.5) and size 10 by 1 put the roof top at y = 0 and its edges at x = 2 and x =
  // 12, the bounds checked below.
  box.AddComponent<BoxCollider2D>().SetSize({10.0f, 1.0f});
  auto& roofLog = box.AddComponent<ContactLog>();

  GameObject& player = Capsule("Player", {0.0f, 1.5f}, friction, size);
  GameObject& sensor = scene.CreateObject("ScoreTrigger", &player.transform());
  auto& trigger = sensor.AddComponent<BoxCollider2D>();
  trigger.SetSize(size);
  trigger.SetIsTrigger(true);
  auto& finder = sensor.AddComponent<RoofFinder>();
  RigidBody2D& rb = Body(player);
  rb.SetVelocity({4.5f, 4.5f});

  int landingStep = -1;
  // Stops at the first contact, or after 150 steps of 0.02 s (3 s) with landingStep still -1.
  for (int i = 0; i < 150 && landingStep < 0; ++i) {
    Step();
    if (!Log(player).collisions.empty()) {
      landingStep = i;
    }
  }
  ASSERT_GE(landingStep, 0) << "never landed";
  int restSteps = 0;
  // The comparison with zero is exact, so slow creeping does not count as rest; the cap of 100
  // ends the loop if the capsule never settles.
  while (restSteps < 100 && !(rb.velocity() == Vector2{0.0f, 0.0f})) {
    Step();
    ++restSteps;
  }
  EXPECT_LE(restSteps, 50) << "not at rest within a second of landing";
  // One more second, so that a repeated entry or a late drift would show in the checks below.
  Step(50);

  ASSERT_EQ(Log(player).collisions.size(), 1u);
  const Collision& c = Log(player).collisions[0];
  EXPECT_EQ(c.gameObject, &box);
  EXPECT_EQ(c.collider, box.GetComponent<BoxCollider2D>());
  EXPECT_EQ(c.rigidbody, &roofBody);
  EXPECT_EQ(c.tag, "Building");
  EXPECT_NEAR(c.normal.x, 0.0f, 1e-3f);
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
  EXPECT_GT(c.point.x, 2.0f);
  ASSERT_EQ(roofLog.collisions.size(), 1u);
  EXPECT_EQ(roofLog.collisions[0].gameObject, &player);
  EXPECT_NEAR(roofLog.collisions[0].normal.y, -1.0f, 1e-3f);
  EXPECT_TRUE(Log(player).triggers.empty()) << "the trigger's entry belongs to its own object";

  ASSERT_EQ(finder.found.size(), 1u);
  EXPECT_EQ(finder.found[0], &marker);

  EXPECT_EQ(rb.velocity(), (Vector2{0.0f, 0.0f}));
  // At rest the centre is half the height above the roof: 0.8 for the upright capsule, 0.4 for the
  // lying one.
  EXPECT_NEAR(Position(player).y, size.y * 0.5f, 0.03f);
  EXPECT_GT(Position(player).x, 2.0f);
  EXPECT_LT(Position(player).x, 12.0f);
  EXPECT_EQ(Position(sensor), Position(player));
}

INSTANTIATE_TEST_SUITE_P(Capsules, Landing,
                         ::testing::Values(LandingCase{0.6f, {0.8f, 1.6f}},
                                           LandingCase{0.8f, {0.8f, 1.6f}},
                                           LandingCase{1.0f, {0.8f, 1.6f}},
                                           LandingCase{0.8f, {1.6f, 0.8f}}));

}  // namespace
}  // namespace physics_test
