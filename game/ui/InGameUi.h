#pragma once

#include <functional>

#include "engine/math/Vector2.h"
#include "game/core/ScoreData.h"
#include "game/ui/Menu.h"

namespace engine {
class GameObject;
class Slider;
class Template;
class Transform;
class UiText;
}  // namespace engine

namespace game {

class DynamicPoolSO;
class GameEvent;
class GameStateSO;
class PlayerStateSO;
struct MenuArt;

// The in-play display: score, the stage and the next one, the progress towards the level's last
// building, the score popups, and a hidden debug button that ends the level.
class InGameUi : public Menu {
 public:
  using Menu::OpenMenu;
  // Starts a popup taken from the pool at a world position with the points it shows. The scene
  // sets it to the popup's own start (ScoreEffect::Init on the popup object's component).
  using ScoreEffectStarter =
      std::function<void(engine::GameObject& popup, engine::Vector2 position, ScoreData data)>;

  static constexpr int SCORE_EFFECT_LIMIT = 100;

  GameEvent* levelCompleteEvent = nullptr;
  engine::UiText* playerScoreText = nullptr;
  engine::UiText* currentStageText = nullptr;
  engine::UiText* nextStageText = nullptr;
  engine::Slider* gameProgressSlider = nullptr;
  engine::GameObject* debugEndButton = nullptr;
  // The popup's template; its root carries the popup component.
  const engine::Template* scoreEffectPrefab = nullptr;
  ScoreEffectStarter startScoreEffect;
  PlayerStateSO* playerStateSO = nullptr;
  GameStateSO* gameStateSO = nullptr;
  DynamicPoolSO* dynamicPoolSO = nullptr;

  void Init() override;
  void OpenMenu() override;
  // The update-score response; the flag is not used.
  void UpdateScore(bool withParticles);
  // The score-popup response: a popup from the pool under this menu, started at position.
  void SpawnScore(engine::Vector2 position, ScoreData scoreData);
  void OnDebugEndButtonClick();
  // Follows the player towards the last building while a run is on.
  void LateUpdate() override;

  // Builds the display under canvas, hidden: "PlayerScoreText", "CurrentStageText",
  // "NextStageText", "GameProgressSlider", "DebugEndButton".
  static InGameUi& Build(engine::Transform& canvas, const MenuArt& art);
};

}  // namespace game
