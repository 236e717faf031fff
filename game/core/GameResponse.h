#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

namespace response_detail {

template <class M>
struct OneParameter;
template <class R, class C, class P>
struct OneParameter<R (C::*)(P)> {
  using type = P;
};
template <class R, class C, class P>
struct OneParameter<R (C::*)(P) const> {
  using type = P;
};
template <class R, class C, class P>
struct OneParameter<R (C::*)(P) noexcept> {
  using type = P;
};
template <class R, class C, class P>
struct OneParameter<R (C::*)(P) const noexcept> {
  using type = P;
};

// What a fixed-value entry keeps: the parameter's value type, owning its text.
template <class P>
using Stored = std::conditional_t<std::is_same_v<std::remove_cvref_t<P>, std::string_view>,
                                  std::string, std::remove_cvref_t<P>>;

}  // namespace response_detail

// An ordered list of calls, set up with the scene, run by Invoke in list order. An entry either
// hands the payload on to an operation with the same parameters (Add) or calls an operation of
// one parameter with a value stored in the entry (AddFixed). Entries whose target is a component
// or scene object are skipped once that object is destroyed; data assets live for the process.
// Invoke allocates nothing. Entries added during an Invoke first run on the next one; entries
// removed during an Invoke are not called by it. A failing entry is logged and the rest still run.
//
//   response.Add(&menuManager, &MenuManager::OpenMenu);         // forwards the payload
//   response.AddFixed(&inGameUi, &InGameUi::UpdateScore, true);  // passes true
//   response.Add([](std::string_view id) { ... });               // plain callable, unguarded
//   response.Add(&owner, [&owner](std::string_view id) { ... }); // runs while owner's object lives
template <class... Args>
class GameResponse {
 public:
  GameResponse() = default;
  GameResponse(const GameResponse& other) { CopyFrom(other); }
  GameResponse(GameResponse&& other) noexcept { StealFrom(other); }
  GameResponse& operator=(const GameResponse& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  GameResponse& operator=(GameResponse&& other) noexcept {
    if (this != &other) {
      Clear();
      StealFrom(other);
    }
    return *this;
  }
  ~GameResponse() = default;

  // Forwards the payload: target->method(args...).
  template <class T, class M>
  requires std::is_member_function_pointer_v<M>
  void Add(T* target, M method) {
    static_assert(std::is_invocable_v<M, T*, Args...>,
                  "the operation must take the response's parameters");
    Append(target, [target, method](Args... args) { std::invoke(method, target, args...); });
  }

  // Calls target->method(value) whatever the payload.
  template <class T, class M, class V>
  requires std::is_member_function_pointer_v<M>
  void AddFixed(T* target, M method, V&& value) {
    using Value = response_detail::Stored<typename response_detail::OneParameter<M>::type>;
    Append(target, [target, method, stored = Value(std::forward<V>(value))](Args...) {
      std::invoke(method, target, stored);
    });
  }

  // A plain callable taking the payload; the caller keeps what it captures alive.
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  &, Args... > void Add(F&& fn) {
    auto entry = std::make_unique<Entry>();
    entry->call = std::forward<F>(fn);
    Push(std::move(entry));
  }

  // A callable that runs only while owner's scene object (or owner, a scene object) exists.
  template <class O, class F>
  requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
           std::is_invocable_v<std::decay_t<F>&, Args...>) void Add(O* owner, F&& fn) {
    Append(owner, std::forward<F>(fn));
  }

  // Drops every entry that names this target or owner.
  void RemoveTarget(const void* target) {
    for (auto& entry : entries_) {
      if (entry && entry->target == target) {
        Drop(entry);
      }
    }
    Compact();
  }

  void Clear() {
    for (auto& entry : entries_) {
      Drop(entry);
    }
    Compact();
  }

  // Entries that would run now.
  std::size_t Count() const {
    std::size_t count = 0;
    for (const auto& entry : entries_) {
      count += (entry && entry->Live()) ? 1 : 0;
    }
    return count;
  }
  explicit operator bool() const { return Count() > 0; }

  void Invoke(Args... args) {
    const std::size_t count = entries_.size();
    ++invoking_;
    // Indices, re-checked against the size: an entry may change this response while it runs.
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      Entry* entry = entries_[i].get();
      if (entry == nullptr || !entry->Live()) {
        continue;
      }
      try {
        entry->call(args...);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Response failed: ") + e.what());
      } catch (...) {
        engine::Log::Error("Response failed");
      }
    }
    --invoking_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    std::function<void(Args...)> call;
    const void* target = nullptr;
    engine::Lifetime::Token life;
    bool guarded = false;
    bool removed = false;

    bool Live() const { return !removed && !(guarded && life.expired()); }
  };

  template <class T, class F>
  void Append(T* target, F&& fn) {
    if (target == nullptr) {
      engine::Log::Warning("Response entry without a target ignored");
      return;
    }
    auto entry = std::make_unique<Entry>();
    entry->call = std::forward<F>(fn);
    entry->target = target;
    using Target = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<engine::Component, Target>) {
      entry->life = target->gameObject().lifetime();
      entry->guarded = true;
    } else if constexpr (std::is_base_of_v<engine::GameObject, Target>) {
      entry->life = target->lifetime();
      entry->guarded = true;
    } else {
      static_assert(std::is_base_of_v<engine::DataAsset, Target>,
                    "a response target is a component, a scene object or a data asset");
    }
    Push(std::move(entry));
  }

  void Push(std::unique_ptr<Entry> entry) {
    // Entries of destroyed objects are dead for good: let them go instead of piling up.
    for (auto& old : entries_) {
      if (old && old->guarded && old->life.expired()) {
        Drop(old);
      }
    }
    Compact();
    entries_.push_back(std::move(entry));
  }

  // While an Invoke runs, an entry may be the one executing: mark it, free it afterwards.
  void Drop(std::unique_ptr<Entry>& entry) {
    if (!entry) {
      return;
    }
    if (invoking_ > 0) {
      entry->removed = true;
    } else {
      entry.reset();
    }
  }

  void Compact() {
    if (invoking_ > 0) {
      return;
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e || e->removed; });
  }

  void CopyFrom(const GameResponse& other) {
    for (const auto& entry : other.entries_) {
      if (entry && !entry->removed) {
        entries_.push_back(std::make_unique<Entry>(*entry));
      }
    }
  }

  void StealFrom(GameResponse& other) {
    for (auto& entry : other.entries_) {
      if (entry && !entry->removed) {
        entries_.push_back(std::move(entry));
      }
    }
    other.Compact();
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  int invoking_ = 0;
};

}  // namespace game
