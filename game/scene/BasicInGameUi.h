#pragma once

#include "game/ui/Menu.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class GameStateSO;
class PlayerStateSO;

// The in-play display until the full play menus exist: the run's score, the stage being played
// and the next one, and a bar of how far the character has come toward the last building. It
// takes no touches: the whole screen stays the play field.
class BasicInGameUi : public Menu {
 public:
  using Menu::OpenMenu;

  engine::UiText* playerScoreText = nullptr;
  engine::UiText* currentStageText = nullptr;
  engine::UiText* nextStageText = nullptr;
  // A horizontally filled image.
  engine::UiImage* gameProgressFill = nullptr;
  PlayerStateSO* playerStateSO = nullptr;
  GameStateSO* gameStateSO = nullptr;

  // Shows the stage numbers (counted from 1) and the score.
  void OpenMenu() override;
  // Answers updateScoreEvent.
  void UpdateScore();
  // The progress: the character's x over the last building's x, during a run.
  void LateUpdate() override;
};

}  // namespace game
