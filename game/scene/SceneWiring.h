#pragma once

#include <initializer_list>
#include <utility>

#include "engine/scene/GameObject.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"

namespace game {

// What an editor's listener component holds, in one line each: holder answers channel with
// target's method (payload-less channels), or with the method given the payload (typed ones).
template <class Owner, class Method>
void Answer(engine::GameObject& holder, GameEvent* channel, Owner* target, Method method) {
  auto& listener = holder.AddComponent<GameEventListener>();
  listener.SetGameEvent(channel);
  listener.GetResponse().Add(target, method);
}

// A table of the same: holder answers each row's channel with target's method of that row.
template <class Owner>
void Answer(engine::GameObject& holder, Owner* target,
            std::initializer_list<std::pair<GameEvent*, void (Owner::*)()>> rows) {
  for (const auto& [channel, method] : rows) {
    Answer(holder, channel, target, method);
  }
}

template <class Listener, class Channel, class Owner, class Method>
void AnswerTyped(engine::GameObject& holder, Channel* channel, Owner* target, Method method) {
  auto& listener = holder.AddComponent<Listener>();
  listener.Event = channel;
  listener.Response.Add(target, method);
}

}  // namespace game
