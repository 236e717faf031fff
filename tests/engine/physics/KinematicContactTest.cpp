/*
 * Checks contacts between kinematic bodies, which pass through each other instead of being pushed
 * apart. Boxes are moved or placed so that they overlap, and the logs on both sides are counted:
 * an entry belongs to the start of an overlap, not to each step of it. Solid pairs are reported
 * only if both bodies ask for full kinematic contacts.
 */
#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

struct KinematicCase {
  bool aAsks;
  bool bAsks;
  std::size_t expected;  // entries on each side per meeting
};

class KinematicContacts : public PhysicsScene,
                          public ::testing::WithParamInterface<KinematicCase> {};

// A moving box passes through a standing one, then comes back: two meetings.
TEST_P(KinematicContacts, ReportedWhenTheOverlapBegins) {
  const KinematicCase k = GetParam();
  GameObject& a = Roof("A", {0.0f, 0.0f}, {1.0f, 1.0f});
  GameObject& b = Roof("B", {3.0f, 0.0f}, {1.0f, 1.0f});
  Body(a).SetUseFullKinematicContacts(k.aAsks);
  Body(b).SetUseFullKinematicContacts(k.bAsks);
  auto& mover = a.AddComponent<StepMover>();
  mover.perStep = {0.1f, 0.0f, 0.0f};

  // A negative value means no entry yet; it cannot be mistaken for a position, since the box only
  // moves right from x = 0 in this loop.
  float xAtEntry = -1.0f;
  // The unit boxes touch when a is at x = 2 and part at x = 4. 45 steps of 0.1 end at 4.5, so the
  // first meeting is over before the way back starts the second.
  for (int i = 0; i < 45; ++i) {
    Step();
    if (xAtEntry < 0.0f && !Log(a).collisions.empty()) {
      xAtEntry = Position(a).x;
    }
  }
  EXPECT_EQ(Log(a).collisions.size(), k.expected);
  EXPECT_EQ(Log(b).collisions.size(), k.expected);
  mover.perStep = {-0.1f, 0.0f, 0.0f};
  Step(45);
  EXPECT_EQ(Log(a).collisions.size(), 2 * k.expected);
  EXPECT_EQ(Log(b).collisions.size(), 2 * k.expected);

  if (k.expected > 0) {
    EXPECT_NEAR(xAtEntry, 2.0f, 0.11f) << "reported late or early";
    const Collision& seenByA = Log(a).collisions[0];
    EXPECT_EQ(seenByA.gameObject, &b);
    EXPECT_EQ(seenByA.tag, "Building");
    EXPECT_EQ(seenByA.rigidbody, &Body(b));
    // The normal points towards the object that receives the call: a comes from the left, so it
    // sees -1 and b sees +1.
    EXPECT_NEAR(seenByA.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(Log(b).collisions[0].normal.x, 1.0f, 1e-3f);
    EXPECT_EQ(Log(b).collisions[0].gameObject, &a);
  }
}

INSTANTIATE_TEST_SUITE_P(Asking, KinematicContacts,
                         ::testing::Values(KinematicCase{true, true, 1},
                                           KinematicCase{true, false, 0},
                                           KinematicCase{false, false, 0}));

TEST_F(PhysicsScene, KinematicTriggersEnterOncePerColliderPair) {
  GameObject& a = Roof("A", {0.0f, 0.0f}, {1.0f, 1.0f});
  GameObject& b = Roof("B", {0.5f, 0.0f}, {1.0f, 1.0f});
  Body(a).SetUseFullKinematicContacts(true);
  Body(b).SetUseFullKinematicContacts(true);
  // A second, larger trigger collider on b makes a second pair with a's box.
  auto& wideTrigger = b.AddComponent<BoxCollider2D>();
  wideTrigger.SetSize({3.0f, 3.0f});
  wideTrigger.SetIsTrigger(true);
  // The boxes overlap from the start and stay so for ten steps, so an entry repeated on each step
  // would show up in the counts.
  Step(10);
  EXPECT_EQ(Log(a).collisions.size(), 1u);
  ASSERT_EQ(Log(a).triggers.size(), 1u);
  EXPECT_EQ(Log(a).triggers[0], &wideTrigger);
  EXPECT_EQ(Log(b).triggers.size(), 1u);
}

}  // namespace
}  // namespace physics_test
