/*
 * Checks how a scene singleton is found, created and ended. Instance returns a component already
 * in the scene or builds an object for one, and once a component of the type that had woken is
 * destroyed it returns null for the rest of that engine's life. The fixture makes a new engine for
 * each test, which is also what resets the singleton.
 */
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/MonoSingleton.h"

namespace game {
namespace {

class Service : public MonoSingleton<Service> {
 public:
  int awakes = 0;
  Service* instanceInAwake = nullptr;
  void Awake() override {
    ++awakes;
    // Asks for the instance while it may still be under construction; the answer must be this
    // object and not a second one, or creation would repeat itself.
    instanceInAwake = Instance();
  }
};

class MonoSingletonCase : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::Scene& scene = engine.scene();
};

TEST_F(MonoSingletonCase, FindsTheOneInTheScene) {
  engine::GameObject& holder = scene.CreateObject("holder");
  Service& placed = holder.AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), &placed);
  // Still one object: the placed component was used and nothing was created.
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(MonoSingletonCase, CreatesOneObjectNamedAfterTheType) {
  Service* created = Service::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->gameObject().name(), "Service");
  EXPECT_EQ(created->awakes, 1);
  EXPECT_EQ(created->instanceInAwake, created) << "asked while being created: no second one";
  EXPECT_EQ(Service::Instance(), created);
  EXPECT_EQ(scene.objectCount(), 1u);
  EXPECT_TRUE(Service::IsLive());
}

TEST_F(MonoSingletonCase, StaysDestroyedOnceAComponentOfItsTypeIsDestroyed) {
  Service* first = Service::Instance();
  // A second one going away also ends the singleton, while the first still lives.
  Service& second = scene.CreateObject("second").AddComponent<Service>();
  scene.DestroyImmediate(second.gameObject());
  EXPECT_FALSE(Service::IsLive());
  EXPECT_EQ(Service::Instance(), nullptr);
  scene.DestroyImmediate(first->gameObject());
  // Lets a frame pass, so that anything put off until its end would show up in the object count.
  engine.Tick(0.01f);
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_EQ(scene.objectCount(), 0u) << "nothing is built again";
}

TEST_F(MonoSingletonCase, NeverHandsOutOneFreedBeforeItWoke) {
  {
    engine::Scene::Batch batch(scene);
    engine::GameObject& holder = scene.CreateObject("holder");
    Service& asleep = holder.AddComponent<Service>();
    ASSERT_EQ(Service::Instance(), &asleep);
    // Frees the component while the batch still keeps it asleep, after Instance has already
    // returned it once. A remembered pointer would now dangle, so the next request must notice and
    // build a new object.
    scene.DestroyImmediate(holder);
  }
  EXPECT_TRUE(Service::IsLive()) << "it never woke, so it was never destroyed as a component";
  Service* fresh = Service::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->gameObject().name(), "Service");
}

// Runs after the tests above have destroyed their singletons: each engine starts afresh.
TEST_F(MonoSingletonCase, EachEngineStartsUninitialised) {
  EXPECT_TRUE(Service::IsLive());
  EXPECT_NE(Service::Instance(), nullptr);
}

}  // namespace
}  // namespace game
