/*
 * Shows the record's gold on opening and turns a press of the start button into gameStartEvent.
 */
#include "game/scene/BasicStartMenu.h"

#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/data/GameUtil.h"
#include "game/data/PlayerPrefSO.h"

namespace game {

void BasicStartMenu::OpenMenu() {
  Menu::OpenMenu();
  UpdatePlayerInfo();
}

void BasicStartMenu::UpdatePlayerInfo() {
  if (goldText != nullptr && playerPrefSO != nullptr) {
    goldText->SetText(GameUtil::FormatDouble(static_cast<double>(playerPrefSO->userModel().gold)));
  }
}

void BasicStartMenu::OnStartButtonClick() {
  // Closing comes before the event, so a menu opened in answer to it is opened after this close.
  CloseMenu();
  if (gameStartEvent != nullptr) {
    gameStartEvent->Raise();
  }
}

}  // namespace game
