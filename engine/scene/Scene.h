#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineScheduler.h"

namespace engine {

class Engine;

// Owns the scene objects and runs their components' hooks in the order of the frame.
class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  RoutineScheduler& routines() { return routines_; }

  // A new active object, last among its siblings.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Destroys the object and its descendants at the end of the frame.
  void Destroy(GameObject& object);
  // Destroys at once; never call it from a hook of the object being destroyed.
  void DestroyImmediate(GameObject& object);

  const std::vector<Transform*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  // The first object with that name, searched depth first from the roots.
  GameObject* Find(std::string_view name, bool includeInactive = false) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* root : roots_) {
      if (T* found = root->gameObject().GetComponentInChildren<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }

  // While a Batch lives, Awake and OnEnable of new and re-activated components wait; when the
  // outermost batch ends they run in creation order. Scene set-up and template instantiation
  // use it so that every field is set before a component wakes.
  class Batch {
   public:
    explicit Batch(Scene& scene);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Scene& scene_;
  };

  // Frame phases, called by the engine's frame loop.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunRoutines() { routines_.Step(); }
  void FlushDestroyed();

 private:
  friend class Component;
  friend class GameObject;
  friend class Transform;

  struct PhaseList {
    std::vector<Component*> items;
    bool hasHoles = false;
    int iterating = 0;
  };

  void SyncComponent(Component& component);
  void RefreshActivation(GameObject& root);
  void Reparent(Transform& child, Transform* newParent);
  std::vector<Transform*>& SiblingsOf(const Transform& t);
  void EndBatch();

  void AddToPhases(Component& c);
  void RemoveFromPhases(Component& c);
  void RunPhase(int phase);
  void Compact(int phase);
  void DestroyNow(GameObject& object);
  void DeleteTree(GameObject& object);

  Engine& engine_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  PhaseList phases_[3];
  std::vector<Component*> pendingStarts_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<GameObject*> batchRefresh_;
  int batchDepth_ = 0;
};

}  // namespace engine
