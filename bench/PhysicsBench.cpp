// Cost of one physics step on a row of buildings: one character capsule jumping along the row and
// kinematic roofs of which every third moves up and down each step, as moving buildings do.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::BodyType2D;
using engine::GameObject;
using engine::RigidBody2D;
using engine::Vector3;

// Times physics steps on a row of roofs, either with a simulation window around the character or
// over the whole row. Row owns the engine, the physics world and the bodies; its constructor
// builds them and runs 100 steps, so measuring starts on a world already in motion. RunSteps then
// calls Prepare and PhysicsStep separately, instead of Step, so that the clock covers the physics
// alone.
constexpr float kSpacing = 4.0f;
constexpr float kStep = 0.02f;

class Row {
 public:
  Row(int roofs, bool window) : window_(window) {
    for (int i = 0; i < roofs; ++i) {
      GameObject& o = engine_.scene().CreateObject("Roof" + std::to_string(i));
      o.SetTag("Building");
      // A roof 1 high centred at -0.5 has its top at y = 0. At 2.5 wide and 4 apart, neighbours
      // leave a gap of 1.5.
      o.transform().SetPosition({static_cast<float>(i) * kSpacing, -0.5f, 0.0f});
      auto& rb = o.AddComponent<RigidBody2D>();
      rb.SetBodyType(BodyType2D::Kinematic);
      rb.SetUseFullKinematicContacts(true);
      rb.SetFriction(0.8f);
      o.AddComponent<engine::BoxCollider2D>().SetSize({2.5f, 1.0f});
      if (i % 3 == 0) {
        movers_.push_back(&o);
      }
    }
    GameObject& player = engine_.scene().CreateObject("Player");
    player_ = &player.AddComponent<RigidBody2D>();
    player_->SetFriction(0.8f);
    player_->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    player.AddComponent<engine::CapsuleCollider2D>().SetSize({0.8f, 1.6f});
    Relaunch();
    for (int i = 0; i < 100; ++i) {
      Step();
    }
  }

  // The game's side of a step: moving roofs, the camera's window, a new jump now and then.
  void Prepare() {
    ++steps_;
    // The direction flips every 50 steps. Steps 1 to 49 lift a roof to +0.49, steps 50 to 99 bring
    // it down to -0.01, and from then on it swings between those two.
    const float dy = (steps_ / 50) % 2 == 0 ? 0.01f : -0.01f;
    for (GameObject* o : movers_) {
      o->transform().Translate({0.0f, dy, 0.0f});
    }
    if (steps_ % 100 == 0) {
      Relaunch();
    }
    // Set after a possible relaunch, so the window follows the character's new place. It spans 40
    // units, ten roof spacings, however long the row is.
    if (window_) {
      const float x = player_->transform().position().x;
      physics_.SetSimulationWindow(x - 15.0f, x + 25.0f);
    }
  }

  void Step() {
    Prepare();
    physics_.PhysicsStep(engine_, kStep);
  }

  engine::Engine& engine() { return engine_; }
  engine::PhysicsWorld& physics() { return physics_; }

 private:
  void Relaunch() {
    // Above the middle of roof 2, which isn't a mover as 2 % 3 is not 0. The capsule's half height
    // is 0.8, so its lower end starts 0.1 above the roof's top.
    player_->transform().SetPosition({2.0f * kSpacing, 0.9f, 0.0f});
    player_->SetVelocity({4.5f, 4.5f});
  }

  // Must stay declared before physics_, whose initializer uses it.
  engine::Engine engine_;
  engine::PhysicsWorld physics_{engine_};
  std::vector<GameObject*> movers_;
  RigidBody2D* player_ = nullptr;
  bool window_;
  int steps_ = 0;
};

void RunSteps(benchmark::State& state, bool window) {
  engine::Log::SetEcho(false);
  Row row(static_cast<int>(state.range(0)), window);
  int simulated = 0;
  for (auto _ : state) {
    row.Prepare();
    const auto start = std::chrono::steady_clock::now();
    row.physics().PhysicsStep(row.engine(), kStep);
    const auto end = std::chrono::steady_clock::now();
    // The benchmarks are registered with UseManualTime, so this value, in seconds, is the time
    // reported for the iteration.
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    simulated = row.physics().simulatedBodyCount();
  }
  state.counters["simulated_bodies"] = simulated;
  engine::Log::SetEcho(true);
}

void BM_PhysicsStepWindowed(benchmark::State& state) {
  RunSteps(state, true);
}

void BM_PhysicsStepWholeRow(benchmark::State& state) {
  RunSteps(state, false);
}

}  // namespace

// Both variants run at 15 and 1500 roofs, so a hundredfold longer row can be compared with and
// without the window.
BENCHMARK(BM_PhysicsStepWindowed)
    ->Arg(15)
    ->Arg(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepWholeRow)
    ->Arg(15)
    ->Arg(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
