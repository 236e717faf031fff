#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/levels/BackdropType.h"

namespace engine {
class Scene;
}  // namespace engine

namespace game {

class BgBuilding;
class DynamicPoolSO;
class GameStateSO;
class LevelCollectionSO;
class LevelSO;
class PlayerStateSO;

// Lays out one endless row of backdrop pieces of one kind for the current stage's theme: the
// first piece at firstXPosition when the stage is set up, then, every frame, one more piece after
// the last one while the last one stands no further than spawnDistance ahead of the character.
// Landmarks come in the stage's shuffled cycle, every other kind by a uniform draw. Pieces are
// pooled (COUNT_LIMIT per template); the pool's limit recycles those left behind. A theme without
// this kind, or whose list of this kind is empty, gets no row.
//
// Pieces out of view are deactivated until the camera brings them into view (a revive can move
// it back): a long stage leaves most of a row behind, and those pieces then cost nothing per
// frame. They catch up with the camera as they are woken; the next piece is placed after where
// the newest would stand.
//
// The scene answers gamePrepareStartEvent with OnStartGameListened (and Background's
// ChangeBgSprite) after the building spawner's Init: the stage's level definition is prepared by
// then. The channel calls the last registered listener first, so the backdrop's listeners must be
// registered before the building spawner's, or share its listener with later response entries.
class BackgroundSpawner : public engine::Component {
 public:
  static constexpr int COUNT_LIMIT = 20;
  // How far outside the view, on either side, a piece must lie before it is deactivated.
  static constexpr float PARKING_MARGIN = 1.0f;

  DynamicPoolSO* dynamicPoolSO = nullptr;
  PlayerStateSO* playerStateSO = nullptr;
  GameStateSO* gameStateSO = nullptr;
  LevelCollectionSO* levelCollectionSO = nullptr;
  LevelSO* currentLevelSO = nullptr;
  BackdropType backdropType = BackdropType::Landmark;
  float spawnDistance = 10.0f;
  int firstXPosition = -3;
  bool isFirst = true;
  BgBuilding* lastBuildingSpawned = nullptr;
  // Every template this spawner has taken pieces of; never cleared.
  std::optional<std::vector<engine::TemplateOf<BgBuilding>>> buildingPrefabs;
  // Landmarks placed in this stage: the position in the landmark cycle.
  int landmarkCount = 0;

  // What the automation console reads about a row.
  struct Status {
    BackdropType backdropType = BackdropType::Landmark;
    // Pieces placed since the stage was set up.
    int placed = 0;
    // The x of the piece placed last; none while the row has none.
    std::optional<float> lastX;
  };

  // Response run when a stage is set up, after the stage's level definition was prepared:
  // returns the row's pieces to the pool and begins a new row.
  void OnStartGameListened();

  Status status() const;
  // The row's pieces in use, left to right, whether awake or switched off out of view.
  const std::vector<BgBuilding*>& Pieces() const { return row_; }
  // {"Landmark": {"placed": 4, "last_x": 31.5}, ...}: every spawner of the scene (active or
  // not) under its kind's name; last_x is null for a row without pieces.
  static nlohmann::json BackdropReport(const engine::Scene& scene);

  void Update() override;
  void LateUpdate() override;

 private:
  BgBuilding* GetBackdropBuildingFromPool();
  void ReturnAllBuildingsBackToPool();
  void Remember(const engine::TemplateOf<BgBuilding>& tpl);
  // Takes note of a piece about to become the row's newest (a recycled one leaves its old place).
  void Enrol(BgBuilding& piece);
  // The newest piece's x as its last per-frame move left it, awake or not.
  float NewestX() const;
  // Wakes the row's pieces in view and deactivates the others.
  void KeepInViewAwake();

  int placed_ = 0;
  // The pieces placed this stage, left to right; those in [awakeFrom_, awakeTo_) are awake, the
  // others deactivated.
  std::vector<BgBuilding*> row_;
  std::size_t awakeFrom_ = 0;
  std::size_t awakeTo_ = 0;
  // How far any sprite of row_ reaches from its piece's x.
  float spriteReach_ = 0.0f;
  // The camera's x and the frame at the last look at the view.
  float lateCameraX_ = 0.0f;
  int lateFrame_ = -1;
  // Out-of-view pieces are deactivated only while every piece of the row moves alike, so that
  // the row keeps its order whatever the camera does.
  bool parking_ = true;
};

}  // namespace game
