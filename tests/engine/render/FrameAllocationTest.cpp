/*
 * Counts the heap allocations made while a busy scene runs at a steady state, and expects none.
 * The address sanitizer's malloc hook adds to a counter only while a global flag is up; in builds
 * without that sanitizer the test skips itself. The scene is drawn through a renderer that merely
 * counts calls, so the cost of a real graphics backend stays out of the result. Frames run in two
 * stretches: an uncounted one that lets buffers reach their working size, then a counted one with
 * the same kind of activity.
 */
#include <atomic>
#include <cmath>
#include <cstddef>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (declared by hand: GCC ships no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#define SKYLEAP_COUNT_ALLOCATIONS 1
#endif

namespace {

#ifdef SKYLEAP_COUNT_ALLOCATIONS
std::atomic<bool> gCounting{false};
std::atomic<std::size_t> gAllocations{0};

// Runs inside the allocator, so it must not allocate itself; an atomic load and add do not.
void OnMalloc(const volatile void* /*ptr*/, std::size_t /*size*/) {
  if (gCounting.load(std::memory_order_relaxed)) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  }
}
void OnFree(const volatile void* /*ptr*/) {}

// The sanitizer's allocator reports every allocation (malloc and new alike) to these hooks.
bool InstallHooks() {
  // A function-local static registers the hooks once per process, so running the test repeatedly
  // does not stack them and count an allocation twice.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  return installed;
}
#endif

// Counts draws and keeps nothing. SDL's own software blitter allocates when a texture's
// modulation changes between draws, which says nothing about the engine; the window's GPU
// renderers do not.
class CountingRenderer : public engine::Renderer {
 public:
  engine::ScreenSize outputSize() const override { return {180, 320}; }
  void Clear(engine::Color) override {}
  void DrawTexture(const engine::Texture&, const engine::RectInt&, const engine::ScreenRect&,
                   const engine::DrawParams&) override {
    ++draws;
  }
  void DrawGeometry(const engine::Texture*, std::span<const engine::GeometryVertex>,
                    std::span<const int>) override {
    ++draws;
  }
  void FillRect(const engine::ScreenRect&, engine::Color) override {}
  void SetClipRect(const engine::ScreenRect*) override {}
  bool ReadPixels(engine::Image&) override { return false; }
  int draws = 0;
};

// A played-out scene: sprites, a looping trail following a moving character, bursts of world
// puffs, and an animator switching states. Once warmed up, a frame allocates nothing.
TEST(FrameAllocation, AWarmedUpFrameAllocatesNothing) {
#ifndef SKYLEAP_COUNT_ALLOCATIONS
  GTEST_SKIP() << "allocations are counted through the sanitizer's hooks (debug preset)";
#else
  ASSERT_TRUE(InstallHooks());
  engine::Engine engine;
  engine::RenderSystem system;
  engine.AddSystem(system);
  engine.SetScreenSize({180, 320});
  CountingRenderer renderer;
  engine.Provide<engine::Renderer>(&renderer);
  engine::TextureCache textures(engine);
  auto& camera = engine.scene().CreateObject("camera").AddComponent<engine::Camera>();
  camera.transform().SetPosition({0, 0, -10});

  const engine::Sprite* red = textures.LoadSprite("sprites/test/red_square.svg");
  const engine::Sprite* png = textures.LoadSprite("sprites/test/yellow_blue.png", 32.0f);
  // Twenty sprites in a grid, x from -2 to 2 and y from -2 to 1, alternating two textures over
  // three sorting orders so that sorting has real work to do.
  for (int i = 0; i < 20; ++i) {
    auto& r = engine.scene().CreateObject("sprite").AddComponent<engine::SpriteRenderer>();
    r.SetSprite(i % 2 == 0 ? red : png);
    r.transform().SetPosition({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f});
    r.SetSortingOrder(i % 3);
  }

  auto& character = engine.scene().CreateObject("character");
  character.AddComponent<engine::SpriteRenderer>().SetSprite(png);
  engine::AnimationClip squash;
  squash.SetCurve("", engine::AnimatedProperty::ScaleY,
                  engine::AnimationCurve::Linear(0, 1, 1, 0.5f));
  squash.SetSpriteFrames("", {{0.0f, png}, {0.5f, red}});
  squash.SetLooping(true);
  engine::AnimatorController controller;
  controller.AddTrigger("Go");
  controller.AddState("A", &squash);
  controller.AddState("B", nullptr);
  controller.AddTransition("A", "B").WhenTrigger("Go");
  // B has no clip and an exit time of 0, so the animator returns to A without a second trigger.
  controller.AddTransition("B", "A").AfterExitTime(0.0f);
  auto& animator = character.AddComponent<engine::Animator>();
  animator.SetController(&controller);

  auto& trail = engine.scene()
                    .CreateObject("trail", &character.transform())
                    .AddComponent<engine::ParticleSystem>();
  // 60 a second living 0.5 s keeps about 30 particles alive, well under the limit of 64.
  trail.emission.rateOverTime = 60.0f;
  trail.main.startLifetime = engine::MinMaxFloat::Constant(0.5f);
  trail.main.startSpeed = {0.5f, 1.5f};
  trail.main.maxParticles = 64;
  auto& puff = engine.scene().CreateObject("puff").AddComponent<engine::ParticleSystem>();
  puff.main.simulationSpace = engine::SimulationSpace::World;
  // The system loops, so its burst of 12 repeats every half second; lifetimes of up to 0.6 s let
  // two bursts overlap.
  puff.main.duration = 0.5f;
  puff.main.gravityModifier = 0.3f;
  puff.main.startLifetime = {0.2f, 0.6f};
  puff.emission.rateOverTime = 0.0f;
  puff.emission.bursts = {{0.0f, 12}};
  puff.colorOverLifetime.enabled = true;
  puff.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};

  auto frame = [&](int i) {
    // The sine repeats after about 126 frames, so the character keeps moving and the transforms
    // below it change from frame to frame.
    character.transform().SetPosition({std::sin(static_cast<float>(i) * 0.05f) * 2.0f, 0.0f});
    if (i % 30 == 0) {
      animator.SetTrigger("Go");
    }
    engine.Tick(1.0f / 60.0f);
  };
  // Two seconds of warm-up: four puff cycles and four triggers (frames 0, 30, 60 and 90) pass
  // before counting begins.
  for (int i = 0; i < 120; ++i) {
    frame(i);
  }
  gAllocations = 0;
  gCounting = true;
  // The index carries on from the warm-up, so the motion does not jump. These five seconds include
  // ten more triggers.
  for (int i = 120; i < 420; ++i) {
    frame(i);
  }
  // Counting stops before the expectations, since the test framework may allocate for its own use.
  gCounting = false;
  EXPECT_GT(system.lastFrame().drawn, 20);
  // The counter also holds the warm-up's draws. At one draw per sprite, 21 sprites over 420 frames
  // make 8820, so sprites alone cannot pass 9000.
  EXPECT_GT(renderer.draws, 300 * 30);  // the particles are drawn too
  EXPECT_EQ(gAllocations.load(), 0u);
#endif
}

}  // namespace
