#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace game {

class BackgroundItem;
class GameStateSO;
class LevelCollectionSO;

// Shows the background picture of the current stage's theme: of the pictures in the scene, the
// one whose id the theme names is active, every other one inactive. A theme without a
// background id leaves the pictures as they are.
class Background : public engine::Component {
 public:
  GameStateSO* gameStateSO = nullptr;
  LevelCollectionSO* levelCollectionSO = nullptr;
  std::vector<BackgroundItem*> backgroundItems;

  // Response run when a stage is set up, after the stage's level definition was prepared.
  void ChangeBgSprite();
};

}  // namespace game
