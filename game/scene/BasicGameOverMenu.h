#pragma once

#include "game/ui/Menu.h"

namespace engine {
class UiText;
}

namespace game {

class GameEvent;
class GameStateSO;
class PlayerStateSO;

// The game-over menu until the full play menus exist: how much of the level the run completed,
// its score, and a restart button that closes the menu and lays the stage out again on
// gamePendingEvent.
class BasicGameOverMenu : public Menu {
 public:
  using Menu::OpenMenu;

  engine::UiText* completionText = nullptr;
  engine::UiText* scoreText = nullptr;
  GameStateSO* gameStateSO = nullptr;
  PlayerStateSO* playerStateSO = nullptr;
  GameEvent* gamePendingEvent = nullptr;

  void OpenMenu() override;
  void OnRestartButtonClick();

  // The share of the row the run rested on, in whole percent (a half goes to the even one):
  // the confirmed building's index over the last building's.
  static int CompletionPercent(int confirmedIndex, int lastIndex);
};

}  // namespace game
