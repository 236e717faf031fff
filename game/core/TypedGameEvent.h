#pragma once

#include <cstddef>
#include <initializer_list>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameResponse.h"
#include "game/core/ListenerList.h"

namespace game {

template <class... Args>
class TypedGameEventListener;

// A channel carrying a payload (data, data2, ...): raising it runs, before Raise returns, the
// response of every registered listener, last registered first, with the same payload values.
// A listener is registered at most once. The channel does not own its listeners; each removes
// itself before it goes away. Every typed channel of the game is a named subclass of this.
template <class... Args>
class TypedGameEvent : public engine::DataAsset {
 public:
  using Listener = TypedGameEventListener<Args...>;

  // Allocates nothing. Responses may raise this channel again and may register or unregister
  // any listener; see ListenerList for how the walk goes on.
  void Raise(Args... data) {
    eventListeners.WalkBackwards([&](Listener& listener) { listener.OnEventRaised(data...); });
  }

  void RegisterListener(Listener& listener) {
    if (!eventListeners.Contains(&listener)) {
      eventListeners.Append(&listener);
    }
  }

  void UnregisterListener(Listener& listener) { eventListeners.RemoveFirst(&listener); }

  std::size_t ListenerCount() const { return eventListeners.size(); }

 private:
  friend Listener;
  ListenerList<Listener> eventListeners;
};

// Registers with Event while active and answers its raises by invoking Response with the payload.
// Event and Response are set with the scene, before the listener becomes active.
template <class... Args>
class TypedGameEventListener : public engine::Component {
 public:
  using Channel = TypedGameEvent<Args...>;

  // Event to register with.
  Channel* Event = nullptr;
  // Response to invoke when Event is raised.
  GameResponse<Args...> Response;

  TypedGameEventListener() = default;
  ~TypedGameEventListener() override {
    // Normally OnDisable has already taken it off; this guards against a listener freed while
    // still on its channel, which would otherwise be called through a dangling pointer.
    for (Channel* channel : {registeredWith_, Event}) {
      if (channel != nullptr) {
        channel->eventListeners.RemoveAll(this);
      }
    }
  }

  void OnEventRaised(Args... data) { Response.Invoke(data...); }

  void OnEnable() override {
    if (Event == nullptr) {
      engine::Log::Warning("Event listener without an event: " + gameObject().name());
      return;
    }
    registeredWith_ = Event;
    Event->RegisterListener(*this);
  }

  void OnDisable() override {
    if (registeredWith_ != nullptr) {
      registeredWith_->UnregisterListener(*this);
      registeredWith_ = nullptr;
    }
  }

 private:
  // The channel OnEnable registered with, so a later change of Event cannot leave it behind.
  Channel* registeredWith_ = nullptr;
};

}  // namespace game
