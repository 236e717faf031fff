// What one raise of a channel with three listeners costs, and that it allocates nothing.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/app/Engine.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/Vector2BoolIntGameEvent.h"
#include "game/core/Vector2BoolIntGameEventListener.h"

namespace {
// Three benchmarks measure the raise of a channel carrying a position, a string or no argument.
// Each one creates the channel as an engine asset, wires LISTENERS objects to it, and passes a
// lambda with a single raise to Measure, which times it and compares the allocation counter before
// and after the loop. Setup comes before Measure, so its allocations stay out of the result. The
// receiving components just add to a number, which keeps their own share of the time small.
auto& gAllocations = bench::allocations;
}  // namespace

namespace {

// Stand-ins for the components that answer the channels.
struct Player : engine::Component {
  float sum = 0.0f;
  void OnMouseDownEvent(engine::Vector2 position, bool began, int finger) {
    // With the benchmark's arguments each raise adds 540 + 1 + 0 = 541.
    sum += position.x + (began ? 1.0f : 0.0f) + static_cast<float>(finger);
  }
};
struct MenuManager : engine::Component {
  std::size_t opened = 0;
  // Takes a view and reads just its length, so the handler itself makes no copy of the id.
  void OpenMenu(std::string_view id) { opened += id.size(); }
};
struct InGameUi : engine::Component {
  int updates = 0;
  void UpdateScore(bool withParticles) { updates += withParticles ? 2 : 1; }
};

constexpr int LISTENERS = 3;

// Runs the loop and reports allocations per raise beside the time.
template <class RaiseFn>
void Measure(benchmark::State& state, RaiseFn&& raise) {
  // The counter is shared by the whole program and isn't reset, so only the difference across the
  // loop counts.
  const std::size_t before = gAllocations.load();
  for (auto _ : state) {
    raise();
  }
  const std::size_t allocations = gAllocations.load() - before;
  // Divided as doubles so that a fraction survives: 3 allocations in 2 raises show as 1.5, where
  // integer division would give 1.
  state.counters["allocs_per_raise"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
}

void BM_RaiseVector2BoolIntGameEvent(benchmark::State& state) {
  engine::Engine engine;
  auto& mouseDownEvent = engine.assets().Create<game::Vector2BoolIntGameEvent>("mouseDownEvent");
  Player* player = nullptr;
  for (int i = 0; i < LISTENERS; ++i) {
    // Declared first in the loop body, so it is destroyed last in each pass, after the listener
    // has its event and response.
    engine::Scene::Batch batch(engine.scene());
    engine::GameObject& o = engine.scene().CreateObject("player");
    player = &o.AddComponent<Player>();
    auto& listener = o.AddComponent<game::Vector2BoolIntGameEventListener>();
    listener.Event = &mouseDownEvent;
    listener.Response.Add(player, &Player::OnMouseDownEvent);
  }
  engine::Vector2 position{540.0f, 960.0f};
  Measure(state, [&] {
    // Makes the compiler treat the position as possibly changed, so it can't fold the argument
    // into the raise as a constant.
    benchmark::DoNotOptimize(position);
    mouseDownEvent.Raise(position, true, 0);
  });
  // The pointer was overwritten on each pass and now names the last player; using its sum keeps
  // the handler's work observable.
  benchmark::DoNotOptimize(player->sum);
}
BENCHMARK(BM_RaiseVector2BoolIntGameEvent);

void BM_RaiseStringGameEvent(benchmark::State& state) {
  engine::Engine engine;
  auto& openMenuEvent = engine.assets().Create<game::StringGameEvent>("openMenuEvent");
  MenuManager* manager = nullptr;
  for (int i = 0; i < LISTENERS; ++i) {
    engine::Scene::Batch batch(engine.scene());
    engine::GameObject& o = engine.scene().CreateObject("menuManager");
    manager = &o.AddComponent<MenuManager>();
    auto& listener = o.AddComponent<game::StringGameEventListener>();
    listener.Event = &openMenuEvent;
    listener.Response.Add(manager, &MenuManager::OpenMenu);
  }
  // Longer than the short-string buffer: a copy anywhere on the way would allocate.
  const std::string menuId = "LevelCompleteMenuWithALongName";
  // The string is built before the measurement, so its own allocation isn't counted. Its 30
  // characters add 30 to each manager's total per raise.
  Measure(state, [&] { openMenuEvent.Raise(menuId); });
  benchmark::DoNotOptimize(manager->opened);
}
BENCHMARK(BM_RaiseStringGameEvent);

void BM_RaiseGameEventWithFixedValue(benchmark::State& state) {
  engine::Engine engine;
  auto& updateScoreEvent = engine.assets().Create<game::GameEvent>("updateScoreEvent");
  InGameUi* ui = nullptr;
  for (int i = 0; i < LISTENERS; ++i) {
    engine::Scene::Batch batch(engine.scene());
    engine::GameObject& o = engine.scene().CreateObject("inGameUi");
    ui = &o.AddComponent<InGameUi>();
    auto& listener = o.AddComponent<game::GameEventListener>();
    listener.SetGameEvent(&updateScoreEvent);
    // The raise carries no argument; the value true is bound here, so each raise adds 2 to each
    // component's updates.
    listener.GetResponse().AddFixed(ui, &InGameUi::UpdateScore, true);
  }
  Measure(state, [&] { updateScoreEvent.Raise(); });
  benchmark::DoNotOptimize(ui->updates);
}
BENCHMARK(BM_RaiseGameEventWithFixedValue);

}  // namespace

BENCHMARK_MAIN();
