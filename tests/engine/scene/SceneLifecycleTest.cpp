/*
 * Records the hooks that the engine calls on components and compares their exact order after each
 * change to the scene. Recorder components append "object.Hook" strings to one global list, which
 * the fixture empties before each test and the tests clear again to look at a single step. Changes
 * such as activation or reparenting call hooks at once, while Start and the per-frame hooks wait
 * for Engine::Tick. Tick lengths are chosen around the 0.02 s physics step, so that FixedUpdate
 * appears only where it is expected.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

// Shared by every Recorder, so the entries keep the order of calls across objects. It outlives the
// fixture's engine, and hooks run while that is torn down can still append to it.
std::vector<std::string> gCalls;

// Records every hook with its object's name.
class Recorder : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { gCalls.push_back(gameObject().name() + "." + hook); }
};

class OnlyUpdate : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// A new engine is built for each test. The scene reference is initialised from the engine, so
// engine has to stay declared before it.
class SceneLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  Engine engine;
  engine::Scene& scene = engine.scene();
};

TEST_F(SceneLifecycle, HookOrderOverFirstFrames) {
  GameObject& a = scene.CreateObject("a");
  a.AddComponent<Recorder>();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  gCalls.clear();
  engine.Tick(0.02f);  // exactly one physics step
  EXPECT_EQ(gCalls,
            (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  gCalls.clear();
  // The step before used up the whole 0.02 s, so only 0.01 s is waiting here, which is less than a
  // step.
  engine.Tick(0.01f);  // no step this frame
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(SceneLifecycle, FixedStepAccumulatesSixtiethFrames) {
  struct Steps : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto& s = scene.CreateObject("s").AddComponent<Steps>();
  for (int i = 0; i < 60; ++i) {
    engine.Tick(1.0f / 60.0f);
  }
  // Frames of about 0.0167 s do not divide evenly into 0.02 s steps, so some frames run no step
  // and the remainder must carry over. Rounding must not lose the last step either, as the count
  // has to be exactly 50.
  EXPECT_EQ(s.steps, 50);  // one second of 0.02 s steps
  EXPECT_NEAR(engine.time().time(), 1.0f, 1e-5f);
  EXPECT_EQ(engine.time().frameCount(), 60);
}

TEST_F(SceneLifecycle, BatchDefersWakingUntilBuilt) {
  {
    // The inner scope matters: the hooks run when batch is destroyed at its end. Until then both
    // objects are built without any call, and afterwards the parent gets Awake and OnEnable before
    // the child gets its own.
    engine::Scene::Batch batch(scene);
    GameObject& root = scene.CreateObject("root");
    root.AddComponent<Recorder>();
    GameObject& child = scene.CreateObject("child", &root.transform());
    child.AddComponent<Recorder>();
    EXPECT_TRUE(gCalls.empty());
  }
  EXPECT_EQ(gCalls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                              "child.OnEnable"}));
}

TEST_F(SceneLifecycle, ActivationFollowsTheHierarchy) {
  GameObject& parent = scene.CreateObject("p");
  GameObject& child = scene.CreateObject("c", &parent.transform());
  // Deactivated before the component is added, as adding it to an active object would call Awake
  // at once.
  child.SetActive(false);
  child.AddComponent<Recorder>();
  EXPECT_TRUE(gCalls.empty()) << "no Awake while inactive";

  parent.SetActive(false);
  child.SetActive(true);
  EXPECT_TRUE(gCalls.empty()) << "active self but not in hierarchy";
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  gCalls.clear();
  // Only the parent is switched here; the child's own flag stays true, so it is disabled and
  // enabled again along with the parent.
  parent.SetActive(false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnDisable"}));
  gCalls.clear();
  parent.SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnEnable"})) << "Awake runs once";
}

TEST_F(SceneLifecycle, DisabledComponentAndReparenting) {
  GameObject& hidden = scene.CreateObject("hidden");
  hidden.SetActive(false);
  GameObject& o = scene.CreateObject("o");
  auto& r = o.AddComponent<Recorder>();
  gCalls.clear();
  r.SetEnabled(false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"o.OnDisable"}));
  r.SetEnabled(true);
  gCalls.clear();
  // The object's own flag and the component's enabled flag are both still true. The inactive new
  // parent alone causes OnDisable.
  o.transform().SetParent(&hidden.transform());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"o.OnDisable"}));
  EXPECT_FALSE(r.isActiveAndEnabled());
}

TEST_F(SceneLifecycle, OnlyOverriddenHooksAreCalledAndOnlyWhileActive) {
  // HooksOf gives a bit mask of the overridden hooks, so a class with nothing but Update must
  // yield just that one bit.
  EXPECT_EQ(Component::HooksOf<OnlyUpdate>(), static_cast<unsigned>(Component::kUpdate));
  GameObject& o = scene.CreateObject("o");
  auto& u = o.AddComponent<OnlyUpdate>();
  engine.Tick(0.016f);
  o.SetActive(false);
  engine.Tick(0.016f);
  o.SetActive(true);
  engine.Tick(0.016f);
  // Of the three ticks the middle one falls while the object is inactive, which leaves 2.
  EXPECT_EQ(u.updates, 2);
}

// An object created in the middle of the Update pass wakes at once but has missed that pass. It
// still gets Start and then LateUpdate in the same frame. The two ticks of 0.01 s together make
// one physics step, which is why FixedUpdate shows up only in the second.
TEST_F(SceneLifecycle, ComponentEnabledDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    bool spawned = false;
    void Update() override {
      if (!spawned) {
        spawned = true;
        scene().CreateObject("late").AddComponent<Recorder>();
      }
    }
  };
  scene.CreateObject("spawner").AddComponent<Spawner>();
  engine.Tick(0.01f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                              "late.LateUpdate"}))
      << "no Update in the frame it appeared; Start before its first hook";
  gCalls.clear();
  engine.Tick(0.01f);
  EXPECT_EQ(gCalls,
            (std::vector<std::string>{"late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(SceneLifecycle, DestroyAtEndOfFrame) {
  GameObject& root = scene.CreateObject("root");
  root.AddComponent<Recorder>();
  GameObject& child = scene.CreateObject("child", &root.transform());
  child.AddComponent<Recorder>();
  // Uses up Start, so that the later list holds no first-frame calls. With 0.005 s per tick the
  // total of 0.01 s never reaches a physics step.
  engine.Tick(0.005f);
  gCalls.clear();
  // Destroy only marks the tree. The objects still count and take part in the next frame's Update
  // and LateUpdate, and are removed after that. Every OnDisable in the tree comes before the first
  // OnDestroy, parent before child in both.
  scene.Destroy(root);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(scene.objectCount(), 2u);
  engine.Tick(0.005f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{
                        "root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate",
                        "root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
  EXPECT_EQ(scene.objectCount(), 0u);
  EXPECT_TRUE(scene.roots().empty());
}

// A component taken away before its first frame never starts, whether it goes before the frame or
// from another component's Start in that frame; the others start as usual.
TEST_F(SceneLifecycle, DestroyedBeforeItsFirstFrameItNeverStarts) {
  // Removes its victim at once, while the engine is still going through the components waiting for
  // Start.
  struct Remover : Component {
    GameObject* victim = nullptr;
    void Start() override { scene().DestroyImmediate(*victim); }
  };
  scene.CreateObject("a").AddComponent<Recorder>();
  GameObject& early = scene.CreateObject("early");
  early.AddComponent<Recorder>();
  auto& remover = scene.CreateObject("remover").AddComponent<Remover>();
  GameObject& late = scene.CreateObject("late");
  late.AddComponent<Recorder>();
  remover.victim = &late;
  // Placed after the victim, to show that removing an entry during the pass does not make it skip
  // the following one.
  scene.CreateObject("z").AddComponent<Recorder>();
  scene.DestroyImmediate(early);
  gCalls.clear();
  engine.Tick(0.01f);
  std::vector<std::string> starts;
  for (const std::string& call : gCalls) {
    if (call.ends_with(".Start")) {
      starts.push_back(call);
    }
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"a.Start", "z.Start"}));
  // a, remover and z are left of the five.
  EXPECT_EQ(scene.objectCount(), 3u);
}

TEST_F(SceneLifecycle, HookErrorsBecomeLogLines) {
  struct Faulty : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Has to exist before the tick, as it can only catch lines logged during its lifetime.
  engine::LogCapture log;
  scene.CreateObject("faulty").AddComponent<Faulty>();
  engine.Tick(0.01f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Update of faulty failed: boom"));
}

TEST_F(SceneLifecycle, TemplatesBuildWithStableIdentity) {
  auto& tpl = engine.assets().Create<engine::Template>(
      "box",
      engine::Template::Recipe([](engine::Scene& s, engine::Transform* parent) -> GameObject& {
        GameObject& o = s.CreateObject("box", parent);
        o.AddComponent<Recorder>();
        s.CreateObject("lid", &o.transform());
        return o;
      }));
  engine::TemplateOf<Recorder> typed(&tpl);
  GameObject& holder = scene.CreateObject("holder");
  Recorder* first = typed.Instantiate(scene, &holder.transform());
  Recorder* second = typed.Instantiate(scene, &holder.transform());
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  // One box for each call; each lid hangs below its box and so is not counted here.
  EXPECT_EQ(holder.transform().childCount(), 2);
  EXPECT_NE(first->transform().Find("lid"), nullptr);
  EXPECT_EQ(typed.GetInstanceID(), tpl.GetInstanceID());
  EXPECT_EQ(engine.assets().Find<engine::Template>("box"), &tpl);
}

TEST_F(SceneLifecycle, FindsByNameAndType) {
  GameObject& a = scene.CreateObject("a");
  GameObject& b = scene.CreateObject("b", &a.transform());
  b.AddComponent<OnlyUpdate>();
  EXPECT_EQ(scene.Find("b"), &b);
  EXPECT_NE(scene.FindObjectOfType<OnlyUpdate>(), nullptr);
  b.SetActive(false);
  // Both searches pass over inactive objects unless the extra argument is true.
  EXPECT_EQ(scene.Find("b"), nullptr);
  EXPECT_EQ(scene.Find("b", true), &b);
  EXPECT_EQ(scene.FindObjectOfType<OnlyUpdate>(), nullptr);
  EXPECT_NE(scene.FindObjectOfType<OnlyUpdate>(true), nullptr);
  // Only b carries the component, so a match shows that the search upwards begins at the object
  // itself, even when it is inactive.
  EXPECT_EQ(b.GetComponentInParent<OnlyUpdate>(), b.GetComponent<OnlyUpdate>());
}

}  // namespace
