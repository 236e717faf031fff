#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameResponse.h"

namespace game {

class GameEvent;

// Registers with its GameEvent while active and answers each raise by invoking its response.
// Both are set with the scene, before the listener becomes active.
class GameEventListener : public engine::Component {
 public:
  GameEventListener() = default;
  ~GameEventListener() override;

  GameEvent* GetGameEvent() const { return gameEvent; }
  void SetGameEvent(GameEvent* channel) { gameEvent = channel; }
  GameResponse<>& GetResponse() { return response; }

  void OnEventRaised() { response.Invoke(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  GameEvent* gameEvent = nullptr;
  GameResponse<> response;
  // The channel OnEnable registered with, so a later SetGameEvent cannot leave it behind.
  GameEvent* registeredWith_ = nullptr;
};

}  // namespace game
