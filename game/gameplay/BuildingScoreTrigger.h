#pragma once

#include "engine/scene/Component.h"

namespace game {

class Building;
class GameEvent;
class GameStateSO;
class PlayerController;
class PlayerStateSO;
class Vector2ScoreDataGameEvent;

// Books the roofs the character reaches during a run. It sits on a trigger that travels with the
// character: when the trigger enters a building over whose roof the character is, while it jumps
// or slides in a run, and the building is not the one already reached, the landing is booked and
// the score popup (5 units above the roof's middle) and the score display are told.
class BuildingScoreTrigger : public engine::Component {
 public:
  PlayerController* playerController = nullptr;
  PlayerStateSO* playerStateSO = nullptr;
  GameStateSO* gameStateSO = nullptr;
  Vector2ScoreDataGameEvent* spawnScoreEffectEvent = nullptr;
  GameEvent* updateScoreEvent = nullptr;

  void OnTriggerEnter(engine::Collider& other) override;

  // Books a roof reached in a run unless it is the one already reached, then raises the popup
  // (5 units above the roof's middle) and the score display. Also used by the character for a
  // landing it books itself after a rest. True when something was booked.
  static bool BookLanding(PlayerStateSO& playerState, Building& building,
                          Vector2ScoreDataGameEvent* spawnScoreEffectEvent,
                          GameEvent* updateScoreEvent);
};

}  // namespace game
