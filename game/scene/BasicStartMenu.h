#pragma once

#include "game/ui/Menu.h"

namespace engine {
class UiText;
}

namespace game {

class GameEvent;
class PlayerPrefSO;

// The start menu until the full play menus exist: the player's gold and a start button that
// closes the menu and begins a run on gameStartEvent.
class BasicStartMenu : public Menu {
 public:
  using Menu::OpenMenu;

  engine::UiText* goldText = nullptr;
  GameEvent* gameStartEvent = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;

  // Shows the menu with the gold of the local record.
  void OpenMenu() override;
  void UpdatePlayerInfo();
  void OnStartButtonClick();
};

}  // namespace game
