/*
 * Appends registrations and walks them backwards, which makes the latest listener answer first.
 */
#include "game/core/GameEvent.h"

#include "game/core/GameEventListener.h"

namespace game {

void GameEvent::Raise() {
  listeners.WalkBackwards([](GameEventListener& listener) { listener.OnEventRaised(); });
}

void GameEvent::RegisterListener(GameEventListener& listener) {
  listeners.Append(&listener);
}

void GameEvent::UnregisterListener(GameEventListener& listener) {
  // A listener registered twice still answers once afterwards.
  listeners.RemoveFirst(&listener);
}

}  // namespace game
