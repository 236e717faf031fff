#pragma once

#include <optional>

#include "engine/core/DataAsset.h"
#include "engine/math/Vector2.h"
#include "game/core/ScoreData.h"
#include "game/gameplay/PlayerState.h"

namespace game {

class Building;

// The character's shared state ("SO/PlayerStateSO"): what it is doing, where it is, the run's
// score and the two buildings scoring needs: the one last reached and the one last rested on.
// Points booked on arrival count as confirmed only once the character comes to rest.
class PlayerStateSO : public engine::DataAsset {
 public:
  PlayerState currentState = PlayerState::Idle;
  // World position, copied every frame.
  engine::Vector2 currentPosition;
  // Including the last landing not yet confirmed.
  int currentScore = 0;

  // The building the character last came to rest on; a revive puts it back there.
  Building* ConfirmedBuilding() const { return confirmedBuilding; }
  // The building last reached, or the confirmed one.
  Building* CurrentBuilding() const { return currentBuilding; }

  // A new attempt at a 0-based stage, standing on its first building with no points.
  void Init(int currentStage, Building* firstBuilding);
  // Books the arrival on a roof: (stage + 1) points per building advanced since the last rest.
  // None when the building is the current one. A score past the int range stays at its top.
  std::optional<ScoreData> PassBuilding(Building& building);
  void ConfirmState();
  // Back to the last rest: the points booked since are lost.
  void ResetToConfirmedState();

 private:
  int confirmedScore = 0;
  Building* confirmedBuilding = nullptr;
  Building* currentBuilding = nullptr;
  int currentStage = 0;
};

}  // namespace game
