#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Template.h"
#include "game/gameplay/ScoreData.h"
#include "game/ui/Menu.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicPoolSO;
class GameStateSO;
class PlayerStateSO;
class ScoreEffect;

// The in-play display until the full play menus exist: the run's score, the stage being played
// and the next one, a bar of how far the character has come toward the last building, and the
// score popups over the roofs reached. It takes no touches: the whole screen stays the play
// field.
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
  // The popup template and the pool its popups come from (at most POPUP_LIMIT at once).
  engine::TemplateOf<ScoreEffect> scoreEffectPrefab;
  DynamicPoolSO* dynamicPoolSO = nullptr;

  static constexpr int POPUP_LIMIT = 100;

  // Shows the stage numbers (counted from 1) and the score.
  void OpenMenu() override;
  // Answers updateScoreEvent.
  void UpdateScore();
  // Answers spawnScoreEffectEvent: a popup of the landing's points at that world position.
  void SpawnScore(engine::Vector2 position, ScoreData scoreData);
  // The progress: the character's x over the last building's x, during a run.
  void LateUpdate() override;
};

}  // namespace game
