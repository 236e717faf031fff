/*
 * Shows the run's score as both score and reward, and on closing counts the stage up and raises
 * gamePendingEvent.
 */
#include "game/scene/BasicLevelCompleteMenu.h"

#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/data/GameUtil.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"

namespace game {

void BasicLevelCompleteMenu::OpenMenu() {
  Menu::OpenMenu();
  if (playerStateSO == nullptr) {
    return;
  }
  const std::string score = GameUtil::FormatDouble(playerStateSO->currentScore);
  if (scoreText != nullptr) {
    scoreText->SetText(score);
  }
  if (rewardText != nullptr) {
    rewardText->SetText("+" + score);
  }
}

void BasicLevelCompleteMenu::CloseMenu() {
  Menu::CloseMenu();
  // Counted up before the event is raised, so that whatever answers it already reads the new
  // stage.
  if (gameStateSO != nullptr) {
    ++gameStateSO->currentStage;
  }
  if (gamePendingEvent != nullptr) {
    gamePendingEvent->Raise();
  }
}

}  // namespace game
