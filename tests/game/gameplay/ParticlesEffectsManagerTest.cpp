/*
 * Checks how requests on two event channels start, reuse and return pooled particle effects. A
 * raise on the play channel reaches the manager through a listener; the manager takes an instance
 * from the template's pool, places it and puts it under the given parent, or under the pool holder
 * when there is none. A raise on the stop channel returns the instances in use. The tests build
 * their effects from small templates and read the pool directly to find the instance started last.
 * Particle counts depend on time, so frames are run before the checks that expect particles.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/DynamicPoolType.h"
#include "game/core/ParticleSystemGameEvent.h"
#include "game/core/ParticleSystemGameEventListener.h"
#include "game/core/ParticleSystemVector3GameEvent.h"
#include "game/core/ParticleSystemVector3GameEventListener.h"
#include "game/gameplay/ChargeParticleScript.h"
#include "game/gameplay/ParticlesEffectsManager.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

class ParticlesEffectsManagerTest : public ::testing::Test {
 protected:
  ParticlesEffectsManagerTest() {
    engine::Scene::Batch batch(engine.scene());
    engine::GameObject& managerObject = engine.scene().CreateObject("Particles");
    manager = &managerObject.AddComponent<game::ParticlesEffectsManager>();
    manager->dynamicPoolSO = &pool;
    manager->poolHolder = &engine.scene().CreateObject("Pool Holder");
    // Wired as the scene wires it: the player's requests arrive on the two channels.
    auto& play = managerObject.AddComponent<game::ParticleSystemVector3GameEventListener>();
    play.Event = &playChannel;
    play.Response.Add(manager, &game::ParticlesEffectsManager::SpawnParticles);
    auto& stop = managerObject.AddComponent<game::ParticleSystemGameEventListener>();
    stop.Event = &stopChannel;
    stop.Response.Add(manager, &game::ParticlesEffectsManager::StopParticles);
  }

  // A one-shot burst of 4 with a child burst of 2, or (looping) a charge that grows.
  const engine::Template& Effect(const std::string& name, bool charge = false) {
    // The recipe captures name and charge by value because it can run after this call has
    // returned, when an instance is built.
    return engine.assets().Create<engine::Template>(
        name,
        engine::Template::Recipe(
            [name, charge](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
              engine::GameObject& o = s.CreateObject(name, parent);
              auto& ps = o.AddComponent<ParticleSystem>();
              ps.main.looping = charge;
              ps.main.duration = 0.5f;
              ps.main.startLifetime = engine::MinMaxFloat::Constant(0.4f);
              ps.emission.rateOverTime = charge ? 10.0f : 0.0f;
              ps.emission.bursts = {{0.0f, 4}};
              if (charge) {
                o.AddComponent<game::ChargeParticleScript>().ps = &ps;
              }
              auto& child =
                  s.CreateObject(name + " sparks", &o.transform()).AddComponent<ParticleSystem>();
              child.main.looping = false;
              child.main.duration = 0.5f;
              child.main.startLifetime = engine::MinMaxFloat::Constant(0.4f);
              child.emission.rateOverTime = 0.0f;
              child.emission.bursts = {{0.0f, 2}};
              return o;
            }));
  }

  // Gives null when the template has no pool, when the pool is of another type or when nothing is
  // in use. The count is checked first because back() needs a non-empty list.
  ParticleSystem* Last(const engine::Template& effect) const {
    const auto* p =
        dynamic_cast<const game::DynamicPoolType<ParticleSystem>*>(pool.FindPool(effect));
    return p != nullptr && p->inUseCount() > 0 ? p->InUseObjects().back() : nullptr;
  }

  // Relies on the sparks object being the first child, as Effect builds it.
  static ParticleSystem& Child(ParticleSystem& ps) {
    return *ps.transform().GetChild(0)->gameObject().GetComponent<ParticleSystem>();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine.Tick(1.0f / 60.0f);
    }
  }

  engine::Engine engine;
  game::DynamicPoolSO& pool = engine.assets().Create<game::DynamicPoolSO>("Dynamic Pool SO");
  game::ParticleSystemVector3GameEvent& playChannel =
      engine.assets().Create<game::ParticleSystemVector3GameEvent>("playParticleEffectEvent");
  game::ParticleSystemGameEvent& stopChannel =
      engine.assets().Create<game::ParticleSystemGameEvent>("stopParticleEffectEvent");
  game::ParticlesEffectsManager* manager = nullptr;
};

TEST_F(ParticlesEffectsManagerTest, TheSixthJumpEffectRestartsTheFirstInstance) {
  const engine::Template& jump = Effect("jump");
  std::vector<ParticleSystem*> instances;
  // The frames between the raises give the five instances different ages, so there is a clear
  // oldest one to reuse later.
  for (int i = 0; i < 5; ++i) {
    playChannel.Raise(&jump, {static_cast<float>(i), 1.0f, 0.0f}, nullptr);
    instances.push_back(Last(jump));
    Frames(3);
  }
  for (ParticleSystem* ps : instances) {
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->transform().parent(), &manager->poolHolder->transform());
  }
  ParticleSystem& first = *instances.front();
  // 40 frames of 1/60 s are about 0.67 s, more than the 0.4 s a particle lives, and 15 frames have
  // already run.
  Frames(40);  // the first burst is long over
  EXPECT_EQ(first.particleCount(), 0);

  // With five in use, the sixth request takes the oldest instance instead of adding one: it
  // becomes the last in the in-use list and the count stays at 5.
  playChannel.Raise(&jump, {9.0f, 2.0f, 0.0f}, nullptr);
  EXPECT_EQ(Last(jump), &first);
  EXPECT_EQ(pool.FindPool(jump)->inUseCount(), 5);
  EXPECT_EQ(first.transform().position(), (Vector3{9.0f, 2.0f, 0.0f}));
  EXPECT_TRUE(first.isPlaying());
  // No frame has run since the raise, so the time can be compared with exactly zero.
  EXPECT_EQ(first.playbackTime(), 0.0f);
  // The bursts are set for time 0, so one frame is enough to emit them: 4 from the root and 2 from
  // the child.
  Frames(1);
  EXPECT_EQ(first.particleCount(), 4) << "played again from the start";
  EXPECT_EQ(Child(first).particleCount(), 2) << "its child system with it";
}

TEST_F(ParticlesEffectsManagerTest, EffectsFollowTheirParentAndStopReturnsThemAll) {
  const engine::Template& trail = Effect("trail", true);
  engine::GameObject& character = engine.scene().CreateObject("Player");
  character.transform().SetPosition({3.0f, 4.0f, 0.0f});

  playChannel.Raise(&trail, {3.0f, 3.5f, 0.0f}, &character);
  ParticleSystem* ps = Last(trail);
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->transform().parent(), &character.transform());
  // The effect was placed at y = 3.5 under a character at y = 4, an offset of (0, -0.5). Moving
  // the character from x = 3 to x = 5 therefore carries it to (5, 3.5).
  character.transform().Translate({2.0f, 0.0f, 0.0f});
  EXPECT_EQ(ps->transform().position(), (Vector3{5.0f, 3.5f, 0.0f}));
  Frames(10);
  EXPECT_GT(ps->particleCount(), 0);

  // Stopping takes effect within the raise: the object is inactive and its particles are gone
  // before another frame runs.
  stopChannel.Raise(&trail);
  EXPECT_FALSE(ps->gameObject().activeSelf());
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(pool.FindPool(trail)->inUseCount(), 0);

  // The next charge takes the same instance back and starts growing from the beginning.
  Frames(30);
  playChannel.Raise(&trail, {0.0f, 0.0f, 0.0f}, &character);
  EXPECT_EQ(Last(trail), ps);
  // The expected maximum belongs to a charge that has just begun; size carried over from the first
  // run would show up as another value.
  engine.Tick(engine::Time::FIXED_DELTA_TIME);
  EXPECT_NEAR(ps->main.startSize.max, 1.6f, 1e-5f);
}

}  // namespace
