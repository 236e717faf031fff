#pragma once

#include "game/ui/Menu.h"

namespace engine {
class UiText;
}

namespace game {

class GameEvent;
class GameStateSO;
class PlayerStateSO;

// The level-complete menu until the full play menus exist: the run's score and the gold it
// earned. Closing it (its next button) moves on to the next stage and lays it out on
// gamePendingEvent.
class BasicLevelCompleteMenu : public Menu {
 public:
  using Menu::OpenMenu;

  engine::UiText* scoreText = nullptr;
  engine::UiText* rewardText = nullptr;
  GameStateSO* gameStateSO = nullptr;
  PlayerStateSO* playerStateSO = nullptr;
  GameEvent* gamePendingEvent = nullptr;

  void OpenMenu() override;
  // Closes, then the next stage: currentStage + 1 and gamePendingEvent.
  void CloseMenu() override;
};

}  // namespace game
