#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A scene object: name, tag, active flag, transform and components. Created and destroyed only
// through its Scene, which owns it.
class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    component->gameObject_ = this;
    component->transform_ = &transform_;
    component->scene_ = &scene_;
    component->engine_ = &EngineOf(scene_);
    component->hooks_ = Component::HooksOf<T>();
    components_.push_back(std::move(component));
    ComponentAdded(ref);
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get())) {
        return typed;
      }
    }
    return nullptr;
  }

  // This object's or the nearest ancestor's component of type T.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }

  // Depth first over this object and its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) {
      return nullptr;
    }
    if (T* found = GetComponent<T>()) {
      return found;
    }
    for (const Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) {
      return;
    }
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get())) {
        out.push_back(typed);
      }
    }
    for (const Transform* child : transform_.children()) {
      child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Expires once the object is being destroyed: callbacks that point into the object keep one
  // and skip the call afterwards instead of calling through a dangling pointer.
  Lifetime::Token lifetime() const { return life_.token(); }

 private:
  friend class Scene;
  void ComponentAdded(Component& component);
  static Engine& EngineOf(Scene& scene);

  Scene& scene_;
  Transform transform_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  int storageIndex_ = -1;
  Lifetime life_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
