/*
 * Checks when colliders take part in contacts and which body they belong to. Objects are dropped
 * onto boxes whose top mostly lies at y = 0, the world is stepped, and the contact logs on the
 * objects show who was told about what. Other tests change a collider, its parents or its body
 * between steps and then look at attachedRigidbody, which is read after a further step. The last
 * two cover refused values and components that outlive their physics world.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

enum class Off { RoofCollider, CapsuleCollider, RoofObject };

class DisabledColliders : public PhysicsScene, public ::testing::WithParamInterface<Off> {};

TEST_P(DisabledColliders, GiveNoContacts) {
  GameObject& roof = Roof("Roof", {0.0f, -0.5f}, {4.0f, 1.0f}, BodyType2D::Static);
  GameObject& player = Capsule("Player", {0.0f, 2.0f});
  switch (GetParam()) {
    case Off::RoofCollider:
      roof.GetComponent<BoxCollider2D>()->SetEnabled(false);
      break;
    case Off::CapsuleCollider:
      player.GetComponent<CapsuleCollider2D>()->SetEnabled(false);
      break;
    case Off::RoofObject:
      roof.SetActive(false);
      break;
  }
  Step(60);
  EXPECT_TRUE(Log(player).collisions.empty());
  EXPECT_TRUE(Log(roof).collisions.empty());
  // The top of the roof is at y = 0, so a capsule that landed would rest above it. In 60 steps a
  // free fall covers about 7.2, from y = 2 to about -5.2.
  EXPECT_LT(Position(player).y, -2.0f) << "fell through";
}

INSTANTIATE_TEST_SUITE_P(Which, DisabledColliders,
                         ::testing::Values(Off::RoofCollider, Off::CapsuleCollider,
                                           Off::RoofObject));

// What the character does on touching the ground: freeze in place and turn its collider off.
struct DieOnContact : Component {
  void OnCollisionEnter(const Collision&) override {
    auto* rb = gameObject().GetComponent<RigidBody2D>();
    rb->SetConstraints(RigidbodyConstraints2D::FreezePosition);
    gameObject().GetComponent<CapsuleCollider2D>()->SetEnabled(false);
  }
};

TEST_F(PhysicsScene, ColliderTurnedOffInItsHandlerEndsItsContacts) {
  GameObject& ground = Roof("Ground", {0.0f, -0.5f}, {4.0f, 1.0f}, BodyType2D::Static);
  // The ground ends at x = 2.0 and this box begins at x = 2.1, right below the middle of the
  // player.
  GameObject& roof = Roof("Roof", {2.6f, -0.5f}, {1.0f, 1.0f}, BodyType2D::Static);
  // Lands on the seam between the two, touching both in the same step.
  GameObject& player = Capsule("Player", {2.1f, 2.0f});
  player.AddComponent<DieOnContact>();
  Step(60);
  const std::size_t total = Log(ground).collisions.size() + Log(roof).collisions.size();
  // Both contacts begin in one step, but the handler for the first turns the collider off, so the
  // second must no longer be reported. Which of the two boxes comes first is left open, hence the
  // sum.
  EXPECT_EQ(total, 1u) << "entries after the collider went off";
  EXPECT_EQ(Log(player).collisions.size(), 1u);
  const float y = Position(player).y;
  Step(20);
  // Compared exactly, because a body with a frozen position must not creep even by a rounding
  // error.
  EXPECT_EQ(Position(player).y, y);
  EXPECT_EQ(Body(player).velocity(), (Vector2{0.0f, 0.0f}));
}

struct Thrower : Component {
  void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsScene, FailingHandlerIsLoggedAndTheOthersStillHear) {
  LogCapture log;
  // The error is expected, so it is kept out of the test output. Echo is a setting of the whole
  // Log, so it must be switched on again for the tests that follow.
  engine::Log::SetEcho(false);
  Roof("Roof", {0.0f, -0.5f}, {4.0f, 1.0f});
  GameObject& player = scene.CreateObject("Player");
  player.transform().SetPosition({0.0f, 1.0f, 0.0f});
  player.AddComponent<RigidBody2D>();
  player.AddComponent<Thrower>();
  player.AddComponent<CapsuleCollider2D>().SetSize(CAPSULE_SIZE);
  // Added after Thrower on purpose: it hears of the contact only if the exception from the earlier
  // component does not end the round of calls.
  auto& later = player.AddComponent<ContactLog>();
  Step(30);
  engine::Log::SetEcho(true);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnCollisionEnter of Player failed: boom"));
  EXPECT_EQ(later.collisions.size(), 1u);
}

// The ground sizes itself from the view when it starts: its box follows the scale set then, and
// the scales of its parents.
TEST_F(PhysicsScene, BoxFollowsTheLossyScaleSetAfterItWasEnabled) {
  GameObject& holder = scene.CreateObject("Holder");
  holder.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
  GameObject& ground = scene.CreateObject("Ground", &holder.transform());
  ground.SetTag("Ground");
  auto& box = ground.AddComponent<BoxCollider2D>();
  box.SetOffset({0.0f, 0.25f});
  Step();
  ground.transform().SetLocalScale({5.0f, 2.0f, 1.0f});  // 10 wide, 2 high, offset 0.5 up
  ground.transform().SetPosition({0.0f, -1.5f, 0.0f});   // top at y = 0
  // At x = 4 the player lands only if the parent's scale counts: the ground reaches to x = 5 with
  // it, but just to 2.5 without it.
  GameObject& player = Capsule("Player", {4.0f, 2.0f});
  Step(60);
  ASSERT_EQ(Log(player).collisions.size(), 1u);
  EXPECT_EQ(Log(player).collisions[0].tag, "Ground");
  // The ground has a collider but no rigid body, so handlers must be ready for a null rigidbody.
  EXPECT_EQ(Log(player).collisions[0].rigidbody, nullptr);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_NEAR(Position(player).y, CAPSULE_SIZE.y * 0.5f, 0.03f);
  EXPECT_EQ(box.size(), (Vector2{1.0f, 1.0f})) << "size stays in unscaled units";
}

TEST_F(PhysicsScene, ColliderJoinsABodyAddedAboveItAndLeavesWhenItGoes) {
  GameObject& lift = scene.CreateObject("Lift");
  GameObject& deck = scene.CreateObject("Deck", &lift.transform());
  deck.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
  auto& box = deck.AddComponent<BoxCollider2D>();
  box.SetSize({4.0f, 1.0f});
  // This step runs while nothing above the deck has a body, so the collider first stands alone and
  // has to be moved over when the body appears later.
  Step();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  auto& rb = lift.AddComponent<RigidBody2D>();
  rb.SetBodyType(BodyType2D::Kinematic);
  rb.SetVelocity({0.0f, 1.0f});
  GameObject& player = Capsule("Player", {0.0f, 0.85f});
  Step(25);
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  // 25 steps of 0.02 seconds at speed 1 lift the deck by 0.5, from y = -0.5 to 0.
  EXPECT_NEAR(Position(deck).y, 0.0f, 1e-3f) << "the deck moves with its body";
  EXPECT_GT(Position(player).y, 0.8f + 0.4f) << "carried up by the deck";
  EXPECT_EQ(Log(player).collisions.size(), 1u) << "carried without entering again";
  rb.SetEnabled(false);
  Step();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
}

// A collider belongs to the nearest body above it: moved under another body it joins that one,
// moved out from under every body it stands on its own.
TEST_F(PhysicsScene, ColliderMovedUnderAnotherBodyJoinsIt) {
  GameObject& first = Roof("First", {0.0f, 0.0f}, {1.0f, 1.0f});
  GameObject& second = Roof("Second", {10.0f, 0.0f}, {1.0f, 1.0f});
  GameObject& deck = scene.CreateObject("Deck", &first.transform());
  auto& box = deck.AddComponent<BoxCollider2D>();
  Step();
  EXPECT_EQ(box.attachedRigidbody(), first.GetComponent<RigidBody2D>());
  deck.transform().SetParent(&second.transform(), true);
  Step();
  EXPECT_EQ(box.attachedRigidbody(), second.GetComponent<RigidBody2D>());
  deck.transform().SetParent(nullptr, true);
  Step();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
}

TEST_F(PhysicsScene, BadValuesAreLoggedAndChangeNothing) {
  LogCapture log;
  engine::Log::SetEcho(false);
  GameObject& o = Capsule("Player", {0.0f, 0.0f});
  RigidBody2D& rb = Body(o);
  auto& capsule = *o.GetComponent<CapsuleCollider2D>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  capsule.SetSize({-1.0f, 2.0f});
  rb.SetVelocity({nan, 0.0f});
  rb.SetMass(0.0f);
  rb.SetFriction(-1.0f);
  physics.SetSimulationWindow(5.0f, 1.0f);
  // Lets the body be simulated once with good values before the position is spoiled, so the error
  // below comes from a running body.
  Step();
  o.transform().SetPosition({nan, 0.0f, 0.0f});
  Step(2);
  engine::Log::SetEcho(true);
  // The setters drop a bad value whole and keep the old one: the size stays as it was created, and
  // mass and friction stay at their defaults of 1 and 0.8.
  EXPECT_EQ(capsule.size(), CAPSULE_SIZE);
  EXPECT_EQ(rb.mass(), 1.0f);
  EXPECT_EQ(rb.friction(), 0.8f);
  EXPECT_TRUE(std::isfinite(rb.velocity().x));
  EXPECT_TRUE(rb.IsSimulated()) << "the bad window was ignored";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ignored collider size"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ignored non-finite velocity on Player"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ignored mass that is not positive on Player"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ignored negative friction on Player"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ignored physics window"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics body has a non-finite position: Player"));
}

// Uses a plain TEST with its own engine, because the world has to be destroyed while the engine,
// the scene and the components live on. The inner block sets that moment. The pointer rb stays
// valid until the object is destroyed, and it is not used after that.
TEST(PhysicsWorldLifetime, ComponentsOutliveTheWorldAndNeedOne) {
  LogCapture log;
  engine::Log::SetEcho(false);
  engine::Engine engine;
  GameObject& o = engine.scene().CreateObject("Body");
  RigidBody2D* rb = nullptr;
  {
    engine::PhysicsWorld physics(engine);
    EXPECT_EQ(engine.Find<engine::PhysicsWorld>(), &physics);
    rb = &o.AddComponent<RigidBody2D>();
    o.AddComponent<BoxCollider2D>();
    rb->SetVelocity({1.0f, 0.0f});
    engine.Tick(0.02f);
  }
  EXPECT_EQ(engine.Find<engine::PhysicsWorld>(), nullptr);
  EXPECT_FALSE(rb->IsSimulated());
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f) << "settings survive the world";
  engine.Tick(0.02f);
  // Switching the object off and on makes its components start again with no world to join. That
  // has to end in a warning, and destroying the object afterwards must work too.
  o.SetActive(false);
  o.SetActive(true);
  engine.scene().Destroy(o);
  engine.Tick(0.02f);
  engine::Log::SetEcho(true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Physics component without a physics world: Body"));
}

}  // namespace
}  // namespace physics_test
