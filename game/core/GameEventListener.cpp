#include "game/core/GameEventListener.h"

#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameEvent.h"

namespace game {

GameEventListener::~GameEventListener() {
  // OnDisable takes off one registration; a listener registered twice by hand would stay behind
  // and be called through a dangling pointer.
  for (GameEvent* channel : {registeredWith_, gameEvent}) {
    if (channel != nullptr) {
      channel->listeners.RemoveAll(this);
    }
  }
}

void GameEventListener::OnEnable() {
  if (gameEvent == nullptr) {
    engine::Log::Warning("Event listener without an event: " + gameObject().name());
    return;
  }
  registeredWith_ = gameEvent;
  gameEvent->RegisterListener(*this);
}

void GameEventListener::OnDisable() {
  if (registeredWith_ != nullptr) {
    registeredWith_->UnregisterListener(*this);
    registeredWith_ = nullptr;
  }
}

}  // namespace game
