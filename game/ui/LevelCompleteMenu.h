#pragma once

#include "engine/scene/Routine.h"
#include "game/ui/Menu.h"

namespace engine {
class Transform;
class UiText;
}  // namespace engine

namespace game {

class GameEvent;
class GameStateSO;
class PlayerPrefSO;
class PlayerStateSO;
struct MenuArt;

// The level-complete menu: the run's score and its gold reward. On every third stage unlocked
// for the first time it asks, after a one-second lock, whether the player would review the game.
class LevelCompleteMenu : public Menu {
 public:
  using Menu::OpenMenu;

  GameStateSO* gameStateSO = nullptr;
  PlayerStateSO* playerStateSO = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  const StringVariable* askReviewMenuID = nullptr;
  GameEvent* gamePendingEvent = nullptr;
  engine::UiText* scoreText = nullptr;
  engine::UiText* rewardText = nullptr;
  bool canClose = true;

  void OpenMenu() override;
  // Refused while locked; otherwise closes, moves to the next stage and goes back to pending.
  void CloseMenu() override;
  void UpdateLocalization() override;

  // Whether this completion asks for a review: the stage it just unlocked (unlockedStage) is a
  // positive multiple of 3, this completion unlocked it and the player was never asked for good.
  static bool ShouldAskToReview(int unlockedStage, int currentStage, bool canAskToReview);

  // Builds the menu under canvas, hidden: "ScoreText", "RewardText", "NextButton".
  static LevelCompleteMenu& Build(engine::Transform& canvas, const MenuArt& art);

 private:
  engine::Routine ShowAskReviewMenu();
  engine::UiText* titleText = nullptr;
  engine::UiText* nextText = nullptr;
};

}  // namespace game
