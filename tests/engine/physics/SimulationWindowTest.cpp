#include <string>
#include <utility>
#include <vector>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

class SimulationWindow : public PhysicsScene {
 protected:
  // A floating box that drifts right at 1 unit per second.
  GameObject& Drifter(const std::string& name, float x) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetPosition({x, 5.0f, 0.0f});
    auto& rb = o.AddComponent<RigidBody2D>();
    rb.SetGravityScale(0.0f);
    rb.SetVelocity({1.0f, 0.0f});
    o.AddComponent<BoxCollider2D>();
    return o;
  }
};

TEST_F(SimulationWindow, FarBodiesAreLeftOutAndReturnWithTheirState) {
  physics.SetSimulationWindow(-10.0f, 10.0f);
  GameObject& near = Drifter("Near", 0.0f);
  GameObject& far = Drifter("Far", 100.0f);
  Step(25);
  EXPECT_NEAR(Position(near).x, 0.5f, 1e-3f);
  EXPECT_EQ(Position(far).x, 100.0f);
  EXPECT_FALSE(Body(far).IsSimulated());
  EXPECT_TRUE(Body(near).IsSimulated());
  EXPECT_EQ(physics.simulatedBodyCount(), 1);
  EXPECT_EQ(Body(far).velocity(), (Vector2{1.0f, 0.0f}));

  physics.SetSimulationWindow(90.0f, 110.0f);
  Step(25);
  EXPECT_NEAR(Position(far).x, 100.5f, 1e-3f);
  EXPECT_TRUE(Body(far).IsSimulated());
  EXPECT_FALSE(Body(near).IsSimulated());
  EXPECT_NEAR(Position(near).x, 0.5f, 1e-3f);

  physics.ClearSimulationWindow();
  Step(25);
  EXPECT_NEAR(Position(near).x, 1.0f, 1e-3f);
  EXPECT_EQ(physics.simulatedBodyCount(), 2);
}

TEST_F(SimulationWindow, WideBodyCountsByItsExtent) {
  physics.SetSimulationWindow(-10.0f, 10.0f);
  GameObject& wall = Roof("Wall", {40.0f, 0.0f}, {70.0f, 1.0f});  // reaches x = 5
  GameObject& box = Roof("Box", {16.0f, 0.0f}, {1.0f, 1.0f});
  Step();
  EXPECT_TRUE(Body(wall).IsSimulated());
  EXPECT_FALSE(Body(box).IsSimulated());
}

// A body that the simulation carries past others is found where it is now, wherever the window
// goes, and leaves the world cleanly.
TEST_F(SimulationWindow, ABodyThatPassedOthersIsFoundWhereItIs) {
  std::vector<GameObject*> row;
  for (int i = -4; i <= 4; ++i) {
    row.push_back(&Roof("Roof" + std::to_string(i), {2.0f * i, 0.0f}, {1.0f, 1.0f}));
  }
  GameObject& shuttle = Roof("Shuttle", {-9.0f, 3.0f}, {1.0f, 1.0f});
  row.push_back(&shuttle);
  Body(shuttle).SetVelocity({20.0f, 0.0f});
  physics.SetSimulationWindow(-10.0f, 10.0f);
  Step(45);  // to x = 9, past every roof
  Body(shuttle).SetVelocity({0.0f, 0.0f});
  ASSERT_NEAR(Position(shuttle).x, 9.0f, 1e-3f);
  // Each window overlaps the last, so nothing is read again in one go.
  constexpr float kReach = 0.72f;  // a unit box's reach from its centre
  for (const auto& [minX, maxX] : {std::pair{8.9f, 30.0f}, std::pair{8.0f, 9.0f},
                                   std::pair{-1.0f, 8.5f}, std::pair{-30.0f, -0.5f}}) {
    physics.SetSimulationWindow(minX, maxX);
    Step();
    for (GameObject* o : row) {
      const float x = Position(*o).x;
      EXPECT_EQ(Body(*o).IsSimulated(), x + kReach >= minX && x - kReach <= maxX)
          << o->name() << " in " << minX << " to " << maxX;
    }
  }
  shuttle.SetActive(false);
  row[4]->SetActive(false);
  physics.ClearSimulationWindow();
  Step();
  EXPECT_EQ(physics.simulatedBodyCount(), 8);
}

// A long row scrolled past, as the camera does: only the stretch near the window is stepped, and
// a roof moved by code while it was far is met where its transform put it.
TEST_F(SimulationWindow, LongRowIsSteppedOnlyNearTheWindow) {
  std::vector<GameObject*> row;
  for (int i = 0; i < 300; ++i) {
    row.push_back(&Roof("Roof" + std::to_string(i), {i * 4.0f, -0.5f}, {2.0f, 1.0f}));
  }
  physics.SetSimulationWindow(-10.0f, 10.0f);
  Step();
  EXPECT_LE(physics.simulatedBodyCount(), 7);
  // Moved once the window has passed it, to a place ahead it never was.
  GameObject& moved = *row[5];
  int mostSimulated = 0;
  for (float left = -10.0f; left <= 1490.0f; left += 2.0f) {
    physics.SetSimulationWindow(left, left + 20.0f);
    Step();
    if (left == 100.0f) {
      moved.transform().SetPosition({1500.0f, 5.0f, 0.0f});
    }
    mostSimulated = std::max(mostSimulated, physics.simulatedBodyCount());
  }
  EXPECT_LE(mostSimulated, 8);
  EXPECT_TRUE(Body(moved).IsSimulated());
  GameObject& player = Capsule("Player", {1500.0f, 7.0f});
  Step(50);
  ASSERT_EQ(Log(player).collisions.size(), 1u);
  EXPECT_EQ(Log(player).collisions[0].gameObject, &moved);
  EXPECT_NEAR(Position(player).y, 5.5f + 0.8f, 0.03f);
}

}  // namespace
}  // namespace physics_test
