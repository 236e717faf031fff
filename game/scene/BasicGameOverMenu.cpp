/*
 * Fills the game-over menu with the score and the completion percentage, and on restart closes it
 * and raises the pending event.
 */
#include "game/scene/BasicGameOverMenu.h"

#include <cmath>
#include <string>

#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/ui/localization/LocalizationService.h"

namespace game {

int BasicGameOverMenu::CompletionPercent(int confirmedIndex, int lastIndex) {
  // Avoids dividing by zero: with a last index of 0, a confirmed index of 0 counts as 100 percent.
  if (lastIndex <= 0) {
    return confirmedIndex >= lastIndex ? 100 : 0;
  }
  const float share = static_cast<float>(confirmedIndex) * 100.0f / static_cast<float>(lastIndex);
  // In the default rounding mode halves go to the even number: 1 of 8 is 12.5 and shows 12, while
  // 3 of 8 is 37.5 and shows 38.
  return static_cast<int>(std::nearbyint(share));
}

void BasicGameOverMenu::OpenMenu() {
  Menu::OpenMenu();
  if (gameStateSO == nullptr || playerStateSO == nullptr) {
    return;
  }
  const Building* confirmed = playerStateSO->ConfirmedBuilding();
  const Building* last = gameStateSO->currentLastBuilding;
  // Without both buildings the completion text keeps its earlier content, while the score is still
  // written.
  if (completionText != nullptr && confirmed != nullptr && last != nullptr) {
    const int percent = CompletionPercent(confirmed->BuildingIndex(), last->BuildingIndex());
    const LocalizationService* localization = LocalizationService::Instance();
    const std::string completed = localization != nullptr ? localization->GetTextByKey("Completed")
                                                          : std::string("Completed");
    completionText->SetText(std::to_string(percent) + "% " + completed);
  }
  if (scoreText != nullptr) {
    scoreText->SetText(std::to_string(playerStateSO->currentScore));
  }
}

void BasicGameOverMenu::OnRestartButtonClick() {
  CloseMenu();
  if (gamePendingEvent != nullptr) {
    gamePendingEvent->Raise();
  }
}

}  // namespace game
