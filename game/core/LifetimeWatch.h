#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// Tells callbacks whether the scene object it sits on is still there. Responses and delegates
// that point at a component or an object keep a token from it and skip the call once the object
// is destroyed, instead of calling through a dangling pointer. One watch serves a whole object.
class LifetimeWatch final : public engine::Component {
 public:
  using Token = std::weak_ptr<const bool>;

  LifetimeWatch() : alive_(std::make_shared<const bool>(true)) {}

  // The watch of that object, added on first use.
  static LifetimeWatch& On(engine::GameObject& object);

  // Expires when the object is destroyed (its OnDestroy) or freed, whichever comes first.
  Token token() const { return alive_; }

  void OnDestroy() override { alive_.reset(); }

 private:
  std::shared_ptr<const bool> alive_;
};

}  // namespace game
