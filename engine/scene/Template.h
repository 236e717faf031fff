#pragma once

#include <functional>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// A recipe that builds a scene object tree: what the pools clone and the spawners place. Each
// template has a stable instance id, the key of its pool. Instantiate runs the recipe inside a
// scene batch, so the new objects wake only once fully built.
class Template : public DataAsset {
 public:
  using Recipe = std::function<GameObject&(Scene& scene, Transform* parent)>;

  Template() = default;
  explicit Template(Recipe recipe) : recipe_(std::move(recipe)) {}

  void SetRecipe(Recipe recipe) { recipe_ = std::move(recipe); }
  bool HasRecipe() const { return static_cast<bool>(recipe_); }

  GameObject& Instantiate(Scene& scene, Transform* parent) const {
    Scene::Batch batch(scene);
    return recipe_(scene, parent);
  }

 private:
  Recipe recipe_;
};

// A template whose root carries a component of type T; instantiating hands out that component.
template <class T>
class TemplateOf {
 public:
  TemplateOf() = default;
  explicit TemplateOf(const Template* tpl) : template_(tpl) {}

  const Template* get() const { return template_; }
  explicit operator bool() const { return template_ != nullptr; }
  int GetInstanceID() const { return template_->GetInstanceID(); }

  T* Instantiate(Scene& scene, Transform* parent) const {
    return template_->Instantiate(scene, parent).template GetComponent<T>();
  }

 private:
  const Template* template_ = nullptr;
};

}  // namespace engine
