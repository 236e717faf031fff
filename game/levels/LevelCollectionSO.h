#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "game/levels/LevelSOLink.h"
#include "protocol/UserModel.h"

namespace game {

class LevelSO;

// Expands the authored links into one level definition per 0-based stage. Stages past the last
// entry replay the last definition (rescaled as an infinity level from stage 70 on).
class LevelCollectionSO : public engine::DataAsset {
 public:
  // The highest 0-based stage the game plays. An infinity stage lays out (stage - 10) / 3
  // buildings, so the last one has 33,330. At up to 8 world units per roof and gap its row ends
  // before x = 270,000, where a float still resolves 1/32 of a unit, fine enough for roofs and
  // landings. Beyond it rows would grow without bound, so larger stages are refused.
  static constexpr int MAX_STAGE = protocol::UserModel::MAX_STAGE;
  // The most buildings any stage has: the infinity count at MAX_STAGE.
  static constexpr int MAX_BUILDINGS = (MAX_STAGE - 10) / 3;

  std::vector<LevelSOLink> levelSOLinks;
  // Built by Init: one entry per authored stage; several entries may be the same definition.
  std::vector<LevelSO*> levelSOs;

  // Builds levelSOs and initialises every linked level, once per link. Links without a level
  // are skipped with an error line.
  void Init();

  // The definition for a 0-based stage; null while the collection holds none. A negative stage
  // gets the first definition, with an error line.
  LevelSO* GetCurrentLevelSO(int currentLevel) const;

  static constexpr bool IsStageInRange(std::int64_t stage) {
    return stage >= 0 && stage <= MAX_STAGE;
  }
  // Callers check every stage that comes from outside (a saved or server record, a menu) here
  // before they use it. True when the stage can be played; otherwise logs
  // "Stage out of range: <stage>, allowed 0 to 100000 (<source>)" and returns false.
  static bool CheckStage(std::int64_t stage, std::string_view source);
};

}  // namespace game
