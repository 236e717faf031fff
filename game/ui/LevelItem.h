#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class UiText;
}  // namespace engine

namespace game {

class GameEvent;
class GameStateSO;
class PlayerPrefSO;

// One stage button of the level menu, named "LevelItem <stage + 1>". A stage up to the highest
// unlocked one shows its number and plays that stage when tapped; a later one is blank, locked
// and cannot be tapped.
class LevelItem : public engine::Component {
 public:
  // The stage number's size up to three digits (longer numbers are drawn smaller).
  static constexpr float NUMBER_FONT_SIZE = 40.0f;

  GameStateSO* gameStateSO = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  GameEvent* gameRestartEvent = nullptr;
  engine::UiText* levelText = nullptr;
  engine::Button* button = nullptr;
  // Shown on a locked stage; optional.
  engine::GameObject* lockIcon = nullptr;
  // 0-based.
  int level = 0;

  void Init(int levelIndex);
  // Makes the stage current and restarts on it.
  void onClicked();
};

}  // namespace game
