#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

// A roof teleported by code while nothing dynamic is near, its collider switched off and on again:
// falling bodies meet it where it is now, and nothing is left where it stood.
TEST_F(PhysicsScene, RoofMovedFarFromEverythingIsMetWhereItIs) {
  GameObject& roof = Roof("Roof", {0.0f, 0.0f}, {4.0f, 1.0f});
  Step();
  roof.transform().SetPosition({20.0f, 0.0f, 0.0f});
  Step(5);
  auto& box = *roof.GetComponent<BoxCollider2D>();
  box.SetEnabled(false);
  Step();
  box.SetEnabled(true);
  Step();
  GameObject& onNew = Capsule("OnNew", {20.0f, 4.0f});
  GameObject& onOld = Capsule("OnOld", {0.0f, 4.0f});
  Step(60);
  ASSERT_EQ(Log(onNew).collisions.size(), 1u);
  EXPECT_EQ(Log(onNew).collisions[0].gameObject, &roof);
  EXPECT_NEAR(Position(onNew).y, 0.5f + CAPSULE_SIZE.y * 0.5f, 0.03f);
  EXPECT_TRUE(Log(onOld).collisions.empty());
  EXPECT_LT(Position(onOld).y, -1.0f) << "falls through the place the roof left";
}

}  // namespace
}  // namespace physics_test
