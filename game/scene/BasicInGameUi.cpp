/*
 * Fills the in-play display from the shared game and player state. The stage numbers are written
 * only on opening, the score on opening and on each UpdateScore call, and the bar in LateUpdate
 * while the state is InGame. Widgets and state objects left null are skipped.
 */
#include "game/scene/BasicInGameUi.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/DynamicPoolSO.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/gameplay/ScoreEffect.h"

namespace game {

void BasicInGameUi::OpenMenu() {
  Menu::OpenMenu();
  if (gameStateSO != nullptr) {
    const long long stage = gameStateSO->currentStage;
    if (currentStageText != nullptr) {
      // currentStage counts from 0: at 0 the two texts read 1 and 2.
      currentStageText->SetText(std::to_string(stage + 1));
    }
    if (nextStageText != nullptr) {
      nextStageText->SetText(std::to_string(stage + 2));
    }
  }
  UpdateScore();
}

void BasicInGameUi::UpdateScore() {
  if (playerScoreText != nullptr && playerStateSO != nullptr) {
    playerScoreText->SetText(std::to_string(playerStateSO->currentScore));
  }
}

void BasicInGameUi::SpawnScore(engine::Vector2 position, ScoreData scoreData) {
  if (!scoreEffectPrefab || dynamicPoolSO == nullptr) {
    return;
  }
  if (ScoreEffect* popup =
          dynamicPoolSO->GetObjectFromPool(scoreEffectPrefab, &transform(), POPUP_LIMIT)) {
    popup->Init(position, scoreData);
  }
}

void BasicInGameUi::LateUpdate() {
  if (gameProgressFill == nullptr || gameStateSO == nullptr || playerStateSO == nullptr ||
      gameStateSO->currentGameState != GameState::InGame ||
      gameStateSO->currentLastBuilding == nullptr) {
    return;
  }
  const float lastX = gameStateSO->currentLastBuilding->transform().position().x;
  // A last building at x 0 or below would divide by zero or give a negative share, so the bar then
  // keeps its fill. With it at x 60, a character at x 15 fills 0.25.
  if (lastX > 0.0f) {
    gameProgressFill->SetFillAmount(
        std::clamp(playerStateSO->currentPosition.x / lastX, 0.0f, 1.0f));
  }
}

}  // namespace game
