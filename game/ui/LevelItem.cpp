/*
 * Sets up one stage button for a given stage and starts that stage when it is tapped. Init runs
 * again whenever the button is reused for another page, so it sets both the locked and the open
 * look in full.
 */
#include "game/ui/LevelItem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/ui/MenuArt.h"

namespace game {

void LevelItem::Init(int levelIndex) {
  level = levelIndex;
  const int unlocked = playerPrefSO != nullptr ? playerPrefSO->userModel().unlocked_stage : 0;
  // With 4 unlocked, index 4 is open and shows 5, while index 5 is locked.
  const bool locked = unlocked < levelIndex;
  if (levelText != nullptr) {
    if (locked) {
      levelText->SetText(std::string());
    } else {
      MenuArt::ShowNumber(*levelText, levelIndex + 1, NUMBER_FONT_SIZE);
    }
  }
  if (button != nullptr) {
    button->SetInteractable(!locked);
  }
  if (lockIcon != nullptr) {
    lockIcon->SetActive(locked);
  }
  gameObject().SetName("LevelItem " + std::to_string(levelIndex + 1));
  gameObject().SetActive(true);
}

void LevelItem::onClicked() {
  if (gameStateSO == nullptr) {
    engine::Log::Warning("Level button without the game state");
    return;
  }
  // Stored before the event, so the restart reads the chosen stage.
  gameStateSO->currentStage = level;
  if (gameRestartEvent != nullptr) {
    gameRestartEvent->Raise();
  }
}

}  // namespace game
