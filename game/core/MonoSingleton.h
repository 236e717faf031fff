#pragma once

#include <string>
#include <typeinfo>

#include "engine/app/Engine.h"
#include "engine/core/DataAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace game {

namespace singleton_detail {
// "game::LocalizationService" -> "LocalizationService".
std::string UnqualifiedTypeName(const std::type_info& type);
}  // namespace singleton_detail

// Base of a component type T of which the game needs exactly one reachable instance:
// T derives from MonoSingleton<T>. Instance finds the active one in the scene or creates an
// object named after T carrying one. Once any component of T has been destroyed, T stays
// destroyed: Instance answers null and nothing is built again while the game tears down.
//
// The pair s_Instance / s_IsDestroyed lives with the current engine, in a data asset of its
// registry, rather than in statics: it lasts as long as the engine, which for the game is the
// process, and a fresh engine (each test builds its own) starts out uninitialised.
template <class T>
class MonoSingleton : public engine::Component {
 public:
  // The single instance, found or created on first use; null once T was destroyed or when no
  // engine is running.
  static T* Instance() {
    engine::Engine* current = engine::Engine::Current();
    if (current == nullptr) {
      return nullptr;
    }
    State& state = StateIn(*current);
    if (state.s_IsDestroyed) {
      return nullptr;
    }
    if (state.s_Instance != nullptr) {
      return state.s_Instance;
    }
    T* found = current->scene().template FindObjectOfType<T>();
    if (found == nullptr) {
      // The game has one scene for its whole life, so the new object survives by itself.
      engine::GameObject& object =
          current->scene().CreateObject(singleton_detail::UnqualifiedTypeName(typeid(T)));
      found = &object.template AddComponent<T>();
    }
    // T's Awake may have asked for Instance already and stored the same component.
    state.s_Instance = found;
    state.holder = found;
    static_cast<MonoSingleton&>(*found).state_ = &state;
    return found;
  }

  // True until a component of T is destroyed.
  static bool IsLive() {
    engine::Engine* current = engine::Engine::Current();
    if (current == nullptr) {
      return true;
    }
    const State* state = current->template Find<State>();
    return state == nullptr || !state->s_IsDestroyed;
  }

 protected:
  MonoSingleton() = default;
  ~MonoSingleton() override {
    // An object destroyed before it ever woke gets no OnDestroy: still never hand it out.
    if (state_ != nullptr && state_->holder == this) {
      state_->s_Instance = nullptr;
      state_->holder = nullptr;
    }
  }

  // The destruction step; an override must call it.
  void OnDestroy() override {
    State& state = StateIn(engine());
    state.s_Instance = nullptr;
    state.holder = nullptr;
    state.s_IsDestroyed = true;
  }

 private:
  struct State : engine::DataAsset {
    T* s_Instance = nullptr;
    bool s_IsDestroyed = false;
    const MonoSingleton* holder = nullptr;  // s_Instance seen as this base
  };

  static State& StateIn(engine::Engine& owner) {
    State* state = owner.template Find<State>();
    if (state == nullptr) {
      state = &owner.assets().template Create<State>(
          singleton_detail::UnqualifiedTypeName(typeid(T)) + " singleton");
      owner.Provide(state);
    }
    return *state;
  }

  State* state_ = nullptr;
};

}  // namespace game
