// Cost of the game's play: laying out a stage from the pool once warmed up, and one frame of
// play (every per-frame and per-step component, the physics with its window following the
// character) while a bot jumps along the row, at stage 1 (6 buildings, none moving), stage 70
// (20 buildings, 7 of each kind of mover) and stage 4000 (1,330 buildings, 466 of each kind), and
// stage 4000 with its movers stopped. Stage 70 and 4000 hold the same share of movers, so their
// difference is the cost of the row's length. Heap allocations are counted by replacing
// operator new.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Random.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace {

auto& gAllocations = bench::allocations;
auto& gCounting = bench::counting;

}  // namespace

namespace {

using engine::Vector2;
using game::GameState;
using game::PlayerState;
using gameplay_test::GameplayWorld;

constexpr float kFrame = 1.0f / 60.0f;

// What a frame is spent on, read as it begins: standing, charging, rising or coming down in a
// jump (a fall into a gap included), sliding after a landing, or reviving after a fall.
enum class FrameKind : std::size_t { Idle, Charge, Rise, Fall, Slide, Revive, Count };
constexpr std::array<const char*, static_cast<std::size_t>(FrameKind::Count)> kFrameKindNames{
    "idle", "charge", "rise", "fall", "slide", "revive"};

// The engine's time per kind of frame (the bot's own work left out).
struct FrameClock {
  std::array<double, kFrameKindNames.size()> seconds{};
  std::array<long, kFrameKindNames.size()> frames{};
};

// Counts the allocations made while it lives.
class AllocationScope {
 public:
  AllocationScope() : start_(static_cast<long>(gAllocations.load())) { gCounting = true; }
  ~AllocationScope() { gCounting = false; }
  long count() const { return static_cast<long>(gAllocations.load()) - start_; }

 private:
  long start_;
};

// The authored levels with recipe buildings, the character, the spawner with its window, the
// bounds on a camera that keeps the character in view, and the game flow at one stage.
class PlayWorld : public GameplayWorld {
 public:
  explicit PlayWorld(int stage) {
    engine::Random::Seed(42);
    if (!LoadAuthoredLevels()) {
      std::fprintf(stderr, "authored levels did not load\n");
      std::abort();
    }
    BuildCharacter();
    BuildSpawner();
    BuildBounds();
    BuildGameScene();
    auto& follow = cameraObject.AddComponent<gameplay_test::SnapCamera>();
    follow.follow = &player->transform();
    follow.offset = CAMERA_X;
    recordMenus = false;
    gameState.currentStage = stage;
    gameScene->Init();
    Tick(1, kFrame);
  }

  // The bot's move for this frame, then the frame. A fall is revived at once; a new run starts
  // (untimed when timing) when the level is complete, when the bot keeps falling at one roof, or
  // when the character came to rest against a roof it never landed on (in the game the drifting
  // camera's left bound pushes it off at last; this camera does not drift).
  void PlayFrame(benchmark::State* timing) {
    bool revived = false;
    if (gameState.currentGameState == GameState::GameOver && fallsHere < kFallsBeforeRestart) {
      revivePlayerEvent.Raise();
      revived = true;
      ++falls;
      ++fallsHere;
    }
    const bool still = body->velocity() == Vector2{0.0f, 0.0f};
    stuckFrames = State() == PlayerState::Jump && still ? stuckFrames + 1 : 0;
    if (gameState.currentGameState != GameState::InGame ||
        stuckFrames > kStuckFramesBeforeRestart) {
      stuckFrames = 0;
      if (timing != nullptr) {
        timing->PauseTiming();
      }
      const bool counting = gCounting;
      gCounting = false;
      RestartRun();
      gCounting = counting;
      if (timing != nullptr) {
        timing->ResumeTiming();
      }
    }
    if (playerState.ConfirmedBuilding() != lastRest) {
      lastRest = playerState.ConfirmedBuilding();
      fallsHere = 0;
    }
    const float now = engine.time().time();
    if (State() == PlayerState::Idle && gameState.currentGameState == GameState::InGame) {
      // A pause of random length first, so that the bot never locks into a losing rhythm with
      // the movers.
      if (pressAt < 0.0f) {
        pressAt = now + engine::Random::Range(0.0f, 0.6f);
      } else if (now >= pressAt) {
        mouseDownEvent.Raise({540.0f, 900.0f}, true, 0);
        chargeStart = now;
        sample = 0;
        pressAt = -1.0f;
      }
    }
    if (State() == PlayerState::PrepareJump && ShouldRelease()) {
      mouseUpEvent.Raise({540.0f, 900.0f}, true, 0);
      ++jumps;
    }
    if (frameClock == nullptr) {
      engine.Tick(kFrame);
      return;
    }
    const auto kind = static_cast<std::size_t>(revived ? FrameKind::Revive : Kind());
    const auto start = std::chrono::steady_clock::now();
    engine.Tick(kFrame);
    frameClock->seconds[kind] +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frameClock->frames[kind];
  }

  // A new run on a new row, left out of the timing. Kept out of line so that an instruction
  // profile can leave it out too (see bench/README.md).
  [[gnu::noinline]] void RestartRun() {
    gameScene->GamePending();
    if (stillRow) {
      StopMovers();
    }
    gameScene->GameStart();
    // The physics takes the new row's bodies in at its next step: part of the layout.
    engine.Tick(engine::Time::FIXED_DELTA_TIME);
    chargeStart = engine.time().time();
    sample = 0;
    fallsHere = 0;
    ++runs;
  }

  // Every building of every row stands still (for comparing the cost of the movers).
  void StopMovers() {
    stillRow = true;
    for (game::Building* b : spawner->Buildings()) {
      b->buildingType = game::BuildingType::Normal;
    }
  }

  int runs = 0;
  int jumps = 0;
  int falls = 0;
  // When set, each frame's engine time is added to it by kind.
  FrameClock* frameClock = nullptr;

 private:
  // Lets go once a jump charged this long would come down on the left part of one of the next two
  // roofs, where that roof will be by then (its motion read over the last frames), or at the
  // longest charge.
  bool ShouldRelease() {
    const auto& row = spawner->Buildings();
    const auto here = static_cast<std::size_t>(playerState.ConfirmedBuilding()->BuildingIndex());
    const float charge = engine.time().time() - chargeStart;
    if (here + 1 >= row.size() || charge >= game::GameStateSO::MAX_CHARGE_FORCE_SECONDS) {
      return true;
    }
    // Frames and physics steps do not line up: the roofs' motion is read over the last 0.1 s.
    const std::size_t slot = sample % recent.size();
    const std::size_t oldest = (sample + 1) % recent.size();
    ++sample;
    bool release = false;
    for (std::size_t k = 0; k < 2 && here + 1 + k < row.size(); ++k) {
      const game::Building& target = *row[here + 1 + k];
      recent[slot][k] = target.TopLeftPosition();
      if (sample >= recent.size() && charge >= game::GameStateSO::MIN_CHARGE_FORCE_SECONDS) {
        const Vector2 motion = (recent[slot][k] - recent[oldest][k]) /
                               (kFrame * static_cast<float>(recent.size() - 1));
        release = release || LandsOn(target, motion, charge);
      }
    }
    return release;
  }

  bool LandsOn(const game::Building& target, Vector2 motion, float charge) const {
    // The step's integration: y = V t - g t (t + h) / 2 with t a whole number of steps h.
    const float v = charge * game::GameStateSO::JUMP_MAGNITUDE;
    const float g = game::GameplayPhysics::GRAVITY;
    const float h = engine::Time::FIXED_DELTA_TIME;
    const Vector2 at = PlayerPosition();
    const Vector2 corner = target.TopLeftPosition();
    const float rise = corner.y - (at.y - game::GameplayPhysics::PLAYER_CAPSULE_SIZE.y * 0.5f);
    const float b = v - motion.y - g * h * 0.5f;
    const float disc = b * b - 2.0f * g * rise;
    if (disc < 0.0f) {
      return false;
    }
    const float flight = (b + std::sqrt(disc)) / g;
    const float landX = at.x + v * flight;
    // Well onto the roof from its left edge, leaving room for the slide.
    const float left = corner.x + motion.x * flight;
    return landX >= left + 0.2f && landX <= left + target.BoxSize().x * 0.75f;
  }

  FrameKind Kind() const {
    switch (State()) {
      case PlayerState::Idle:
        return FrameKind::Idle;
      case PlayerState::PrepareJump:
        return FrameKind::Charge;
      case PlayerState::Jump:
        return body->velocity().y > 0.0f ? FrameKind::Rise : FrameKind::Fall;
      case PlayerState::Slide:
        return FrameKind::Slide;
      case PlayerState::Die:
        break;
    }
    return FrameKind::Fall;  // on the ground, until the revive
  }

  static constexpr int kFallsBeforeRestart = 8;
  static constexpr int kStuckFramesBeforeRestart = 60;

  bool stillRow = false;
  float chargeStart = 0.0f;
  float pressAt = -1.0f;
  const game::Building* lastRest = nullptr;
  int fallsHere = 0;
  int stuckFrames = 0;
  // The next two roofs' corners in the last frames of the charge.
  std::array<std::array<Vector2, 2>, 7> recent{};
  std::size_t sample = 0;
};

int CountType(const PlayWorld& world, game::BuildingType type) {
  int n = 0;
  for (const game::Building* b : world.spawner->Buildings()) {
    n += b->buildingType == type ? 1 : 0;
  }
  return n;
}

void BM_LayoutStage(benchmark::State& state) {
  PlayWorld world(static_cast<int>(state.range(0)));
  world.gameScene->GamePending();  // warm-up: the pool holds what the row needs
  world.gameScene->GamePending();
  long allocations = 0;
  for (auto _ : state) {
    AllocationScope scope;
    world.gameScene->GamePending();
    allocations += scope.count();
  }
  state.counters["buildings"] = static_cast<double>(world.spawner->Buildings().size());
  state.counters["leftRight"] = CountType(world, game::BuildingType::LeftRight);
  state.counters["upDown"] = CountType(world, game::BuildingType::UpDown);
  state.counters["allocs/layout"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// One timed frame, kept out of line so that an instruction profile can collect exactly the timed
// frames: callgrind's --toggle-collect on this function (see bench/README.md).
[[gnu::noinline]] void PlayTimedFrame(PlayWorld& world, benchmark::State& state) {
  world.PlayFrame(&state);
}

void PlayFrames(benchmark::State& state, bool movers, FrameClock* clock = nullptr) {
  PlayWorld world(static_cast<int>(state.range(0)));
  if (!movers) {
    world.StopMovers();
  }
  // Warm-up: a minute of play, so that every pool, list and body has met its working size.
  for (int i = 0; i < 3600; ++i) {
    world.PlayFrame(nullptr);
  }
  world.frameClock = clock;
  const int jumpsBefore = world.jumps;
  const int fallsBefore = world.falls;
  long allocations = 0;
  long allocatingFrames = 0;
  long airborneFrames = 0;
  for (auto _ : state) {
    AllocationScope scope;
    PlayTimedFrame(world, state);
    allocations += scope.count();
    allocatingFrames += scope.count() > 0 ? 1 : 0;
    airborneFrames += world.State() == PlayerState::Jump ? 1 : 0;
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  state.counters["allocFrames%"] = 100.0 * static_cast<double>(allocatingFrames) / frames;
  // How the bot plays the row: the share of frames in flight (the dearest ones) and the jumps.
  state.counters["airborne%"] = 100.0 * static_cast<double>(airborneFrames) / frames;
  state.counters["jumps"] = world.jumps - jumpsBefore;
  state.counters["falls"] = world.falls - fallsBefore;
  state.counters["simBodies"] = world.physics.simulatedBodyCount();
}

void BM_PlayFrame(benchmark::State& state) {
  PlayFrames(state, true);
}

// The same rows with every mover standing still.
void BM_PlayFrameStillRow(benchmark::State& state) {
  PlayFrames(state, false);
}

// The engine's time per frame by what the character is doing (counters, in µs, and each kind's
// share of the frames), to tell the cost of a kind of frame from how often the stage's play
// brings it. The clock is read around each frame, so the figures run a little above
// BM_PlayFrame's.
void BM_PlayFrameByKind(benchmark::State& state) {
  FrameClock clock;
  PlayFrames(state, true, &clock);
  long frames = 0;
  for (const long n : clock.frames) {
    frames += n;
  }
  for (std::size_t k = 0; k < kFrameKindNames.size(); ++k) {
    if (clock.frames[k] == 0) {
      continue;
    }
    const std::string name = kFrameKindNames[k];
    state.counters[name + "_us"] = 1e6 * clock.seconds[k] / static_cast<double>(clock.frames[k]);
    state.counters[name + "%"] =
        100.0 * static_cast<double>(clock.frames[k]) / static_cast<double>(frames);
  }
}

BENCHMARK(BM_LayoutStage)->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(70)->Arg(4000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlayFrameStillRow)->Arg(4000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlayFrameByKind)
    ->Arg(0)
    ->Arg(70)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
