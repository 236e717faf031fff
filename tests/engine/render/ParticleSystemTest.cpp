/*
 * Checks particle systems by stepping them with fixed time steps and comparing counts, playback
 * state and single particles with values worked out by hand. Most tests get a quiet system from
 * the fixture, switch on just the settings they need, then call Play or Emit followed by Simulate.
 * One test leaves starting and stepping to the engine's own frame, and another renders a particle
 * off screen and reads the pixels back. The expected numbers depend on the step length, because
 * emission, bursts and ageing are resolved per step.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::SimulationSpace;

// Systems stepped by hand in quarter seconds (exact in binary). Play on awake is off so each
// test starts the system itself.
class Particles : public ::testing::Test {
 protected:
  // A fixed seed makes the random lifetimes and directions the same in every run.
  Particles() { engine::Random::Seed(7); }

  ParticleSystem& Make(const char* name = "particles", engine::Transform* parent = nullptr) {
    // A system created outside a batch is already playing once it is added, as the play-on-awake
    // test shows. The batch holds that back until the settings below are in place.
    engine::Scene::Batch batch(engine.scene());
    auto& ps = engine.scene().CreateObject(name, parent).AddComponent<ParticleSystem>();
    ps.main.playOnAwake = false;
    // Ten seconds outlasts the short runs here, so particles vanish only in tests that shorten the
    // lifetime. Zero speed and zero rate likewise leave motion and emission to the test.
    ps.main.startLifetime = engine::MinMaxFloat::Constant(10.0f);
    ps.main.startSpeed = engine::MinMaxFloat::Constant(0.0f);
    ps.emission.rateOverTime = 0.0f;
    return ps;
  }

  static void Steps(ParticleSystem& ps, int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) {
      ps.Simulate(dt);
    }
  }

  engine::Engine engine;
};

TEST_F(Particles, RateEmitsWholeParticlesAndCarriesTheRest) {
  auto& ps = Make();
  ps.emission.rateOverTime = 10.0f;
  ps.Play();
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) {
    ps.Simulate(0.25f);
    counts.push_back(ps.particleCount());
  }
  // Each step is owed 2.5 particles. The running totals 2.5, 5, 7.5 and 10 are rounded down, and
  // the half left over counts towards the next step.
  EXPECT_EQ(counts, (std::vector<int>{2, 5, 7, 10}));
}

TEST_F(Particles, BurstsFireOncePerCycle) {
  auto& ps = Make();
  ps.main.duration = 1.0f;
  ps.emission.bursts = {ParticleBurst{0.0f, 5}, ParticleBurst{0.5f, 3}};
  ps.Play();
  std::vector<int> counts;
  for (int i = 0; i < 8; ++i) {
    ps.Simulate(0.25f);
    counts.push_back(ps.particleCount());
  }
  // A step includes its start time but not its end: the burst at 0.5 waits for the third step,
  // which covers 0.5 to 0.75. The fifth step opens the second cycle and fires the burst at 0
  // again.
  EXPECT_EQ(counts, (std::vector<int>{5, 5, 8, 8, 13, 13, 16, 16}));

  // One long step crossing a cycle's end fires what it passes in both cycles.
  auto& once = Make("long step");
  once.main.duration = 1.0f;
  once.emission.bursts = {ParticleBurst{0.0f, 5}, ParticleBurst{0.5f, 3}};
  once.Play();
  once.Simulate(1.25f);
  // 5 at time 0, 3 at 0.5 and 5 more at the start of the second cycle, which is then 0.25 s old.
  EXPECT_EQ(once.particleCount(), 13);
  EXPECT_FLOAT_EQ(once.playbackTime(), 0.25f);
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
  auto& ps = Make();
  ps.main.looping = false;
  ps.main.duration = 0.5f;
  ps.main.startLifetime = engine::MinMaxFloat::Constant(1.0f);
  ps.emission.bursts = {ParticleBurst{0.0f, 4}};
  ps.Play();
  std::vector<int> counts;
  std::vector<bool> playing;
  std::vector<bool> emitting;
  for (int i = 0; i < 6; ++i) {
    ps.Simulate(0.25f);
    counts.push_back(ps.particleCount());
    playing.push_back(ps.isPlaying());
    emitting.push_back(ps.isEmitting());
  }
  // Born at the end of the first step, 1 s old at the end of the fifth.
  EXPECT_EQ(counts, (std::vector<int>{4, 4, 4, 4, 0, 0}));
  // Emission ends when the second step brings the time to the duration of 0.5 s.
  EXPECT_EQ(emitting, (std::vector<bool>{true, false, false, false, false, false}));
  // A system that has finished emitting still counts as playing until its last particle is gone.
  EXPECT_EQ(playing, (std::vector<bool>{true, true, true, true, false, false}));
}

TEST_F(Particles, RandomLifetimesStayInTheirRange) {
  auto& ps = Make();
  ps.main.startLifetime = {0.5f, 1.5f};
  // Emit adds particles directly, without a Play call, and Simulate still ages them.
  ps.Emit(200);
  for (const auto& p : ps.particles()) {
    EXPECT_GE(p.lifetime, 0.5f);
    EXPECT_LE(p.lifetime, 1.5f);
  }
  Steps(ps, 2);  // 0.5 s: nothing has died yet
  EXPECT_EQ(ps.particleCount(), 200);
  Steps(ps, 4);  // 1.5 s: every one has
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, TheBufferLimitsTheCount) {
  auto& ps = Make();
  ps.main.maxParticles = 20;
  // The rate asks for 250 particles in each step, far beyond the 20 allowed; the surplus is
  // dropped, and a direct Emit on a full buffer adds nothing either.
  ps.emission.rateOverTime = 1000.0f;
  ps.Play();
  Steps(ps, 4);
  EXPECT_EQ(ps.particleCount(), 20);
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(Particles, StopLetsParticlesLiveOutClearRemovesThemPlayRestarts) {
  auto& ps = Make();
  ps.main.duration = 1.0f;
  ps.main.startLifetime = engine::MinMaxFloat::Constant(0.5f);
  ps.emission.bursts = {ParticleBurst{0.0f, 3}};
  ps.Play();
  ps.Simulate(0.25f);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  // The particles live 0.5 s: this step takes them to 0.25 s, the next one to their end.
  Steps(ps, 1);
  EXPECT_EQ(ps.particleCount(), 3);  // still alive, none added
  Steps(ps, 1);
  EXPECT_EQ(ps.particleCount(), 0);

  // Stop, clear, play: what the effects manager does with a reused instance.
  ps.Play();
  ps.Simulate(0.25f);
  ps.Stop();
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  // Play after Stop starts again from time 0 instead of resuming at 0.25.
  EXPECT_FLOAT_EQ(ps.playbackTime(), 0.0f);
  ps.Simulate(0.25f);
  EXPECT_EQ(ps.particleCount(), 3);  // the burst at 0 fires again
  ps.Play();                         // already playing: no restart
  // A restart would fire the burst once more and make six.
  ps.Simulate(0.25f);
  EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(Particles, StartSizeChangesWhilePlayingOnlyForNewParticles) {
  auto& ps = Make();
  // 4 a second over a quarter second is exactly one particle per step, so index 0 was born before
  // the size change and index 1 after it.
  ps.emission.rateOverTime = 4.0f;
  ps.Play();
  ps.Simulate(0.25f);
  ps.SetStartSize(2.5f);
  ps.Simulate(0.25f);
  ASSERT_EQ(ps.particleCount(), 2);
  EXPECT_FLOAT_EQ(ps.particles()[0].size, 1.0f);
  EXPECT_FLOAT_EQ(ps.particles()[1].size, 2.5f);
}

TEST_F(Particles, ConeDirectionSpeedAndGravity) {
  auto& ps = Make();
  // Directions are in degrees, counter-clockwise from the right, so 90 is up.
  ps.shape.direction = 0.0f;  // to the right
  ps.shape.angle = 0.0f;
  ps.main.startSpeed = engine::MinMaxFloat::Constant(2.0f);
  ps.Emit(1);
  Steps(ps, 2);
  // 2 units a second for two quarter-second steps is 1 unit.
  EXPECT_NEAR(ps.particles()[0].position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(ps.particles()[0].position.y, 0.0f, 1e-5f);

  auto& falling = Make("falling");
  falling.main.gravityModifier = 1.0f;
  falling.Emit(1);
  Steps(falling, 2);
  // Half a second of full gravity, starting from rest.
  EXPECT_NEAR(falling.particles()[0].velocity.y, -ParticleSystem::GRAVITY * 0.5f, 1e-4f);

  // A cone of 30° either side of up.
  auto& cone = Make("cone");
  cone.shape.direction = 90.0f;
  cone.shape.angle = 30.0f;
  cone.main.startSpeed = engine::MinMaxFloat::Constant(1.0f);
  cone.Emit(100);
  for (const auto& p : cone.particles()) {
    // The heading is recovered from the velocity and compared in degrees; the small slack below
    // absorbs rounding.
    const float degrees = std::atan2(p.velocity.y, p.velocity.x) * 180.0f / 3.14159265f;
    EXPECT_GE(degrees, 60.0f - 1e-3f);
    EXPECT_LE(degrees, 120.0f + 1e-3f);
  }
}

TEST_F(Particles, LocalParticlesFollowTheParentWorldParticlesStay) {
  auto& parent = engine.scene().CreateObject("character");
  auto& local = Make("trail", &parent.transform());
  auto& world = Make("puff", &parent.transform());
  world.main.simulationSpace = SimulationSpace::World;
  // Both particles are born while the parent is at the origin and have no speed, so a difference
  // after the move comes from the simulation space alone.
  local.Emit(1);
  world.Emit(1);
  parent.transform().SetPosition({3, 1, 0});
  local.Simulate(0.25f);
  world.Simulate(0.25f);
  EXPECT_NEAR(local.bounds().center().x, 3.0f, 1e-5f);
  EXPECT_NEAR(local.bounds().center().y, 1.0f, 1e-5f);
  EXPECT_NEAR(world.bounds().center().x, 0.0f, 1e-5f);
  // New world particles start where the emitter is now.
  world.Emit(1);
  // Index 1 is the new particle; the one left at the origin is still alive at index 0.
  EXPECT_NEAR(world.particles()[1].position.x, 3.0f, 1e-5f);

  // Turning the object turns world-space emission with it.
  world.Clear();
  world.shape.direction = 0.0f;
  world.shape.angle = 0.0f;
  world.main.startSpeed = engine::MinMaxFloat::Constant(1.0f);
  // Emission to the right, turned by 90 degrees, must head straight up.
  parent.transform().SetRotation(90.0f);
  world.Emit(1);
  EXPECT_NEAR(world.particles()[0].velocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(world.particles()[0].velocity.y, 1.0f, 1e-5f);
}

TEST_F(Particles, PlayOnAwakeRunsWithTheFrameAndStopsWhenHidden) {
  // Made without the fixture's helper, so the default play-on-awake setting stays in force.
  auto& ps = engine.scene().CreateObject("auto").AddComponent<ParticleSystem>();
  ps.emission.rateOverTime = 8.0f;
  EXPECT_TRUE(ps.isPlaying());
  engine.Tick(0.25f);
  EXPECT_EQ(ps.particleCount(), 2);
  // Hiding the object both stops the system and removes its particles, so nothing old is left when
  // it is shown again.
  ps.gameObject().SetActive(false);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  ps.gameObject().SetActive(true);  // handed out again by a pool: plays from the start
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_FLOAT_EQ(ps.playbackTime(), 0.0f);
}

TEST_F(Particles, ColourOverLifetimeBlendsItsKeys) {
  ParticleSystem::ColorOverLifetimeModule fade;
  fade.enabled = true;
  fade.keys = {{0.0f, {1, 1, 1, 1}}, {0.5f, {1, 0, 0, 1}}, {1.0f, {1, 0, 0, 0}}};
  const engine::Color quarter = fade.Evaluate(0.25f);
  // 0.25 lies halfway between the keys at 0 and 0.5, where green falls from 1 to 0.
  EXPECT_FLOAT_EQ(quarter.g, 0.5f);
  EXPECT_FLOAT_EQ(fade.Evaluate(0.75f).a, 0.5f);
  // Past the last key the last colour holds.
  EXPECT_FLOAT_EQ(fade.Evaluate(2.0f).a, 0.0f);
}

// Drawn by the render system: a burst of large green particles fading to half alpha.
TEST_F(Particles, DrawnByTheRenderSystem) {
  engine::RenderSystem system;
  engine.AddSystem(system);
  engine::HeadlessBackend backend({90, 160});
  ASSERT_TRUE(backend.Open(engine));
  auto& camera = engine.scene().CreateObject("camera").AddComponent<engine::Camera>();
  camera.transform().SetPosition({0, 0, -10});
  camera.SetBackgroundColor(engine::Color::Black());

  auto& ps = Make();
  ps.main.startColor = engine::Color::FromHex(0x40ff40);
  ps.main.startSize = engine::MinMaxFloat::Constant(2.0f);
  ps.main.startLifetime = engine::MinMaxFloat::Constant(1.0f);
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  ps.transform().SetPosition({1, 2, 0});
  ps.Emit(1);
  ps.Simulate(0.5f);  // half its life: half its alpha
  backend.Step(engine);
  backend.SaveScreenshot(std::string(SKYLEAP_BINARY_DIR) + "/particles_drawn.png");
  engine::Image frame;
  ASSERT_TRUE(backend.renderer()->ReadPixels(frame));
  // The whole particle system counts as one drawable.
  EXPECT_EQ(system.lastFrame().drawn, 1);
  // Screen y runs up from the bottom while image rows run down from the top, hence the flip when
  // the pixel is read.
  const engine::Vector3 s = camera.WorldToScreenPoint({1, 2, 0});
  const engine::Color32 centre =
      frame.At(static_cast<int>(s.x), frame.height() - 1 - static_cast<int>(s.y));
  // The start colour at half alpha over black: 0x40 becomes 0x20 and 0xff becomes about 0x80.
  EXPECT_NEAR(centre.r, 0x20, 8);
  EXPECT_NEAR(centre.g, 0x80, 8);
  EXPECT_NEAR(centre.b, 0x20, 8);
  EXPECT_EQ(frame.At(2, 2), (engine::Color32{0, 0, 0, 255}));
}

}  // namespace
