#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/scene/RoutineHandle.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Routine;
class Scene;
class Time;
class Transform;
struct Collision;

// Behaviour attached to a scene object. The scene calls the hooks:
//   Awake       once, the first time the object is active in the hierarchy
//   OnEnable    whenever the component becomes active (enabled and object active)
//   Start       once, before the component's first per-step or per-frame hook
//   FixedUpdate every physics step; Update every frame; LateUpdate after all per-frame work
//   OnCollisionEnter / OnTriggerEnter after a physics step, once per collider pair
//   OnDisable   whenever it stops being active; OnDestroy when its object is destroyed
// A component is a listener of its hooks only while it is active.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  // Inline: hooks of many objects ask for these every frame.
  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const { return *engine_; }
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return activeNotified_; }

  // Starts a timed routine owned by this component; it runs at once up to its first wait.
  // Routines stop when the object goes inactive or is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  enum Hook : unsigned { kFixedUpdate = 1u, kUpdate = 2u, kLateUpdate = 4u };

  // Which per-step and per-frame hooks T overrides; only those are called each frame.
  template <class T>
  static constexpr unsigned HooksOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
      mask |= kFixedUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
      mask |= kUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
      mask |= kLateUpdate;
    }
    return mask;
  }

 protected:
  // For engine classes that list their active members (the drawables the renderer walks): runs
  // as the component becomes active, before OnEnable, and as it stops, before OnDisable.
  virtual void ActiveChanged(bool /*active*/) {}

 private:
  friend class GameObject;
  friend class Scene;

  // Set together when the component joins its object, which it never leaves.
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  Engine* engine_ = nullptr;
  unsigned hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startPending_ = false;
  bool activeNotified_ = false;
  bool destroyed_ = false;
  int slots_[3] = {-1, -1, -1};
  // The place in the scene's list of pending starts while startPending_.
  std::size_t startSlot_ = 0;
};

}  // namespace engine
