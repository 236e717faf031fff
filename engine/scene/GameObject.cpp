/*
 * Works out whether an object is active from its own flag and its ancestors', and tells the scene
 * of changed flags and added components.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : Object(std::move(name)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
    if (!t->gameObject().activeSelf_) {
      return false;
    }
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  scene_.RefreshActivation(*this);
}

// Defined here because AddComponent, a header template, sees Scene only as a forward declaration.
Engine& GameObject::EngineOf(Scene& scene) {
  return scene.engine();
}

void GameObject::ComponentAdded(Component& component) {
  scene_.SyncComponent(component);
}

}  // namespace engine
