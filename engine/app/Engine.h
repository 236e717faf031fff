#pragma once

#include <memory>
#include <vector>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

class EngineSystem;

// What the frames' work took in wall time, in milliseconds: the last frame that ended, and the
// longest one since the times were last taken (0 when none ended since).
struct FrameTimes {
  double lastMs = 0.0;
  double maxMs = 0.0;
};

struct ScreenSize {
  int width = 1080;
  int height = 1920;
  bool operator==(const ScreenSize&) const = default;
};

// The engine instance: data assets, the scene, game time, the screen and the platform services.
// Tick() runs one frame. One engine is current at a time (the newest alive).
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  AssetRegistry& assets() { return assets_; }
  Scene& scene() { return *scene_; }
  const Time& time() const { return time_; }

  ScreenSize screen() const { return screen_; }
  void SetScreenSize(ScreenSize size) { screen_ = size; }

  // Services are looked up by type; the engine does not own them.
  template <class T>
  void Provide(T* service) {
    SetService(TypeKey<T>(), service);
  }
  template <class T>
  T* Find() const {
    return static_cast<T*>(GetService(TypeKey<T>()));
  }

  // Systems run in their declared order (EngineSystem::order), not in the order they are added.
  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);

  // One frame of frameTime seconds of game time.
  void Tick(float frameTime);

  // How far game time has gone past the last physics step, in steps (0 up to 1): what is drawn
  // between two steps is blended by it.
  float stepFraction() const;

  // The frame times so far; the longest starts again from the next frame.
  FrameTimes TakeFrameTimes();

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  template <class T>
  static const void* TypeKey() {
    static const char key = 0;
    return &key;
  }
  void SetService(const void* key, void* service);
  void* GetService(const void* key) const;

  // Declared before the scene: assets outlive every component that refers to them.
  AssetRegistry assets_;
  Time time_;
  std::unique_ptr<Scene> scene_;
  ScreenSize screen_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::pair<const void*, void*>> services_;
  double accumulator_ = 0.0;
  FrameTimes frameTimes_;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
