/*
 * Turns a trigger contact into a scored landing in two stages. OnTriggerEnter drops contacts that
 * don't count, going by the wiring, the player's state, the game state and the place over the
 * roof. BookLanding then has the player state book the building and passes the resulting score to
 * the two events.
 */
#include "game/gameplay/BuildingScoreTrigger.h"

#include <optional>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameEvent.h"
#include "game/core/Vector2ScoreDataGameEvent.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerStateSO.h"

namespace game {
namespace {

// The popup shows this far above the middle of the roof.
constexpr float kPopupHeight = 5.0f;

}  // namespace

void BuildingScoreTrigger::OnTriggerEnter(engine::Collider& other) {
  Building* building = other.gameObject().GetComponentInParent<Building>();
  if (building == nullptr || playerStateSO == nullptr || gameStateSO == nullptr ||
      playerController == nullptr) {
    return;
  }
  if (playerStateSO->currentState != PlayerState::Jump &&
      playerStateSO->currentState != PlayerState::Slide) {
    return;
  }
  if (gameStateSO->currentGameState != GameState::InGame) {
    return;
  }
  if (!playerController->IsOverBuilding(*building)) {
    return;
  }
  BookLanding(*playerStateSO, *building, spawnScoreEffectEvent, updateScoreEvent);
}

bool BuildingScoreTrigger::BookLanding(PlayerStateSO& playerState, Building& building,
                                       Vector2ScoreDataGameEvent* spawnScoreEffectEvent,
                                       GameEvent* updateScoreEvent) {
  // Tested before PassBuilding, so touching the current roof again neither books it nor raises an
  // event.
  if (playerState.CurrentBuilding() == &building) {
    return false;
  }
  // Read before PassBuilding, so the popup uses the roof's place from before the booking.
  const engine::Vector2 top = building.TopPosition();
  const std::optional<ScoreData> score = playerState.PassBuilding(building);
  if (!score) {
    return false;
  }
  // Either event may be null; the landing stays booked and the result is still true.
  if (spawnScoreEffectEvent != nullptr) {
    spawnScoreEffectEvent->Raise({top.x, top.y + kPopupHeight}, *score);
  }
  if (updateScoreEvent != nullptr) {
    updateScoreEvent->Raise();
  }
  return true;
}

}  // namespace game
