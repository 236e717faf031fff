/*
 * Runs the frame: Tick takes the sorted systems and the scene through their phases and spends game
 * time in fixed physics steps. What is left in the accumulator carries over to the next frame and
 * gives stepFraction. Systems and services are held as plain pointers, so their owners must
 * withdraw them before they go.
 */
#include "engine/app/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/app/EngineSystem.h"

namespace engine {
namespace {

Engine*& CurrentEngine() {
  static Engine* current = nullptr;
  return current;
}

// A long stall (a breakpoint, a slow machine) must not make the physics run for ever to catch up.
constexpr double kMaxFrameForPhysics = 0.25;

}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>(*this)), previous_(CurrentEngine()) {
  CurrentEngine() = this;
}

// The scene goes first, while this engine is still current and its systems and services, declared
// after the scene, still exist. Restoring previous_ expects nested engines to be destroyed newest
// first.
Engine::~Engine() {
  scene_.reset();
  CurrentEngine() = previous_;
}

Engine* Engine::Current() {
  return CurrentEngine();
}

void Engine::AddSystem(EngineSystem& system) {
  // The upper bound places a system after those of equal order, so a second Ui system runs after
  // the first.
  const auto place = std::upper_bound(
      systems_.begin(), systems_.end(), system.order(),
      [](SystemOrder order, const EngineSystem* other) { return order < other->order(); });
  systems_.insert(place, &system);
}

void Engine::RemoveSystem(EngineSystem& system) {
  std::erase(systems_, &system);
}

void Engine::SetService(const void* key, void* service) {
  for (auto& entry : services_) {
    if (entry.first == key) {
      entry.second = service;
      return;
    }
  }
  services_.emplace_back(key, service);
}

void* Engine::GetService(const void* key) const {
  for (const auto& entry : services_) {
    if (entry.first == key) {
      return entry.second;
    }
  }
  return nullptr;
}

FrameTimes Engine::TakeFrameTimes() {
  const FrameTimes taken = frameTimes_;
  frameTimes_.maxMs = 0.0;
  return taken;
}

float Engine::stepFraction() const {
  const double steps = accumulator_ / static_cast<double>(Time::FIXED_DELTA_TIME);
  // The slack in Tick can leave the accumulator a hair below zero, hence the lower clamp.
  return static_cast<float>(std::clamp(steps, 0.0, 1.0));
}

void Engine::Tick(float frameTime) {
  const auto started = std::chrono::steady_clock::now();
  time_.BeginFrame(frameTime);
  for (EngineSystem* s : systems_) {
    s->BeginFrame(*this);
  }
  scene_->RunStarts();

  const double step = static_cast<double>(Time::FIXED_DELTA_TIME);
  // With nothing left over, a 1 s frame adds only 0.25 s: twelve steps of 0.02 s run and about
  // 0.01 s remains.
  accumulator_ += std::min(static_cast<double>(frameTime), kMaxFrameForPhysics);
  // A hair of slack so that 0.02 s frames take exactly one step despite rounding.
  while (accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    scene_->RunFixedUpdate();
    for (EngineSystem* s : systems_) {
      s->PhysicsStep(*this, Time::FIXED_DELTA_TIME);
    }
  }

  scene_->RunUpdate();
  for (EngineSystem* s : systems_) {
    s->AfterUpdate(*this);
  }
  scene_->RunRoutines();
  scene_->RunLateUpdate();
  for (EngineSystem* s : systems_) {
    s->EndFrame(*this);
  }
  for (EngineSystem* s : systems_) {
    s->Render(*this);
  }
  scene_->FlushDestroyed();
  const std::chrono::duration<double, std::milli> spent =
      std::chrono::steady_clock::now() - started;
  frameTimes_.lastMs = spent.count();
  frameTimes_.maxMs = std::max(frameTimes_.maxMs, spent.count());
}

}  // namespace engine
