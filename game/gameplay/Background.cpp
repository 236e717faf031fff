/*
 * Switches the scene's background pictures so that the one matching the current stage's theme
 * shows. The stage leads to a level, the level to an id, and the id decides each item's active
 * state.
 */
#include "game/gameplay/Background.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/BackgroundItem.h"
#include "game/gameplay/GameStateSO.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"

namespace game {

void Background::ChangeBgSprite() {
  if (gameStateSO == nullptr || levelCollectionSO == nullptr) {
    engine::Log::Error("Background without its game state or level collection");
    return;
  }
  const LevelSO* level = levelCollectionSO->GetCurrentLevelSO(gameStateSO->currentStage);
  if (level == nullptr || level->currentCountryThemeSO == nullptr ||
      level->currentCountryThemeSO->bgSpritesIndex == nullptr) {
    return;
  }
  // Asked once, before the loop, so that every item is compared with the same id.
  const std::string id = level->PutRandomBackground();
  for (BackgroundItem* item : backgroundItems) {
    if (item != nullptr) {
      item->gameObject().SetActive(item->ID() == id);
    }
  }
}

}  // namespace game
