/*
 * Builds one row of backdrop pieces ahead of the player and switches off those far from the view.
 * OnStartGameListened empties the row and places the first piece; Update adds a piece whenever the
 * newest comes within spawnDistance; LateUpdate then decides which pieces are awake. The row is
 * kept in row_ in placing order, and awakeFrom_ up to but not including awakeTo_ marks its awake
 * run, so row_ and both indices must change together.
 */
#include "game/gameplay/BackgroundSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/DynamicPoolSO.h"
#include "game/gameplay/BgBuilding.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/levels/BackdropClass.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"

namespace game {

void BackgroundSpawner::OnStartGameListened() {
  if (!buildingPrefabs) {
    buildingPrefabs.emplace();
  }
  if (gameStateSO == nullptr || levelCollectionSO == nullptr || dynamicPoolSO == nullptr) {
    engine::Log::Error("Background spawner without its game state, level collection or pool: " +
                       gameObject().name());
    return;
  }
  currentLevelSO = levelCollectionSO->GetCurrentLevelSO(gameStateSO->currentStage);
  ReturnAllBuildingsBackToPool();
  // The row's pieces are back in the pool: none of them is the row's last piece any more.
  lastBuildingSpawned = nullptr;
  row_.clear();
  spriteReach_ = 0.0f;
  awakeFrom_ = 0;
  awakeTo_ = 0;
  parking_ = true;
  landmarkCount = 0;
  isFirst = true;
  placed_ = 0;
  // Update adds nothing to an empty row, so the first piece has to be placed here; when none can
  // be, the row stays empty until the next start.
  GetBackdropBuildingFromPool();
}

void BackgroundSpawner::ReturnAllBuildingsBackToPool() {
  for (const engine::TemplateOf<BgBuilding>& tpl : *buildingPrefabs) {
    dynamicPoolSO->ReturnAllObjectsToPool(tpl);
  }
}

// Records each template once, compared by the object it refers to, so that
// ReturnAllBuildingsBackToPool also reaches the pieces of templates used in earlier stages.
void BackgroundSpawner::Remember(const engine::TemplateOf<BgBuilding>& tpl) {
  if (!buildingPrefabs) {
    buildingPrefabs.emplace();
  }
  const bool known =
      std::any_of(buildingPrefabs->begin(), buildingPrefabs->end(),
                  [&](const engine::TemplateOf<BgBuilding>& t) { return t.get() == tpl.get(); });
  if (!known) {
    buildingPrefabs->push_back(tpl);
  }
}

BgBuilding* BackgroundSpawner::GetBackdropBuildingFromPool() {
  if (currentLevelSO == nullptr || currentLevelSO->currentCountryThemeSO == nullptr ||
      dynamicPoolSO == nullptr) {
    return nullptr;
  }
  const BackdropClass* backdrop = currentLevelSO->currentCountryThemeSO->FindBackdrop(backdropType);
  if (backdrop == nullptr || backdrop->bgbuildingsPrefabs.empty()) {
    return nullptr;
  }
  engine::TemplateOf<BgBuilding> tpl;
  if (backdropType == BackdropType::Landmark) {
    tpl = currentLevelSO->GetRandomLandmarkBuilding(landmarkCount);
    // Counts picks, not placed pieces: it advances even when no template or piece comes back.
    ++landmarkCount;
  } else {
    tpl = currentLevelSO->GetRandomBackdropBuilding(backdropType);
  }
  if (!tpl) {
    return nullptr;
  }
  Remember(tpl);
  const float y = engine::Random::Range(backdrop->randomMinHeight, backdrop->randomMaxHeight);
  const float spread =
      engine::Random::Range(-backdrop->buildingSpreadDistance, backdrop->buildingSpreadDistance);
  BgBuilding* piece = dynamicPoolSO->GetObjectFromPool(tpl, &transform(), COUNT_LIMIT);
  if (piece == nullptr) {
    return nullptr;
  }
  float x = 0.0f;
  if (isFirst || lastBuildingSpawned == nullptr) {
    x = static_cast<float>(firstXPosition);
    isFirst = false;
  } else {
    // Measured from NewestX() because the newest piece may be switched off. With it at 40, a width
    // of 6, a distance of 2 and a spread of -1 the next stands at 47.
    x = NewestX() + lastBuildingSpawned->SpriteWidth() + backdrop->bgBuildingDistance + spread;
  }
  piece->Init({x, y});
  Enrol(*piece);
  lastBuildingSpawned = piece;
  ++placed_;
  return piece;
}

void BackgroundSpawner::Update() {
  if (lastBuildingSpawned == nullptr || playerStateSO == nullptr) {
    return;
  }
  // At most one piece a frame: with the player at 10 and a spawnDistance of 30, a newest piece at
  // 40 or less brings the next.
  if (NewestX() <= playerStateSO->currentPosition.x + spawnDistance) {
    GetBackdropBuildingFromPool();
  }
}

void BackgroundSpawner::Enrol(BgBuilding& piece) {
  // A piece handed out again while still in the row leaves its old slot, and indices past that
  // slot move down by one: with an awake run of [2, 5), removing index 3 gives [2, 4) and removing
  // index 0 gives [1, 4).
  const auto old = std::find(row_.begin(), row_.end(), &piece);
  if (old != row_.end()) {
    const auto index = static_cast<std::size_t>(old - row_.begin());
    awakeFrom_ -= index < awakeFrom_ ? 1 : 0;
    awakeTo_ -= index < awakeTo_ ? 1 : 0;
    row_.erase(old);
  }
  if (!row_.empty() && !row_.back()->MovesLike(piece)) {
    // Parking rests on x growing along the row, which pieces that move differently could break;
    // from here on the whole row stays awake until the next start.
    parking_ = false;
  }
  spriteReach_ = std::max(spriteReach_, piece.SpriteReach());
  // Awake next to the awake ones; otherwise off with the pieces before it, which lie right of
  // the view.
  if (awakeTo_ == row_.size()) {
    ++awakeTo_;
  } else {
    piece.gameObject().SetActive(false);
  }
  row_.push_back(&piece);
}

float BackgroundSpawner::NewestX() const {
  const BgBuilding& newest = *lastBuildingSpawned;
  if (newest.gameObject().activeSelf()) {
    return newest.transform().position().x;
  }
  // Switched off: where it would stand now, had it been awake for the frames since.
  return newest.FollowedX(lateCameraX_, lateFrame_);
}

void BackgroundSpawner::LateUpdate() {
  KeepInViewAwake();
}

void BackgroundSpawner::KeepInViewAwake() {
  const engine::Camera* camera = engine::Camera::main(engine());
  if (camera == nullptr) {
    return;
  }
  const float cameraX = camera->drawnPosition().x;
  // Remembered for NewestX(), which needs them to place a switched-off piece before the next
  // LateUpdate.
  lateCameraX_ = cameraX;
  lateFrame_ = time().frameCount();
  const engine::Bounds view = camera->viewBounds();
  const std::size_t count = row_.size();
  // Each piece is taken to span its x ± the row's widest sprite reach; the row's x grow from
  // left to right, so the pieces in view are one run. Its ends are walked to from where they
  // were.
  const float left = view.min.x - PARKING_MARGIN - spriteReach_;
  const float right = view.max.x + PARKING_MARGIN + spriteReach_;
  std::size_t from = 0;
  std::size_t to = count;
  if (parking_) {
    from = awakeFrom_;
    while (from > 0 && row_[from - 1]->FollowedX(cameraX, lateFrame_) >= left) {
      --from;
    }
    while (from < count && row_[from]->FollowedX(cameraX, lateFrame_) < left) {
      ++from;
    }
    // Starts no lower than from, so the run can be empty but never reversed.
    to = std::max(awakeTo_, from);
    while (to < count && row_[to]->FollowedX(cameraX, lateFrame_) <= right) {
      ++to;
    }
    while (to > from && row_[to - 1]->FollowedX(cameraX, lateFrame_) > right) {
      --to;
    }
  }
  // Only the difference between the two runs is touched: from [2, 5) to [3, 7), piece 2 goes off,
  // 5 and 6 come on, 3 and 4 are left alone.
  for (std::size_t i = awakeFrom_; i < awakeTo_; ++i) {
    if (i < from || i >= to) {
      row_[i]->gameObject().SetActive(false);
    }
  }
  for (std::size_t i = from; i < to; ++i) {
    if (i < awakeFrom_ || i >= awakeTo_) {
      BgBuilding& piece = *row_[i];
      piece.gameObject().SetActive(true);
      piece.Follow();
    }
  }
  awakeFrom_ = from;
  awakeTo_ = to;
}

BackgroundSpawner::Status BackgroundSpawner::status() const {
  Status s;
  s.backdropType = backdropType;
  s.placed = placed_;
  if (lastBuildingSpawned != nullptr) {
    s.lastX = NewestX();
  }
  return s;
}

nlohmann::json BackgroundSpawner::BackdropReport(const engine::Scene& scene) {
  std::vector<BackgroundSpawner*> spawners;
  for (const engine::Transform* root : scene.roots()) {
    root->gameObject().GetComponentsInChildren(spawners, true);
  }
  nlohmann::json report = nlohmann::json::object();
  for (const BackgroundSpawner* spawner : spawners) {
    const Status s = spawner->status();
    nlohmann::json row = {{"placed", s.placed}, {"last_x", nullptr}};
    if (s.lastX) {
      row["last_x"] = *s.lastX;
    }
    // Keyed by backdrop type, so of two spawners with one type the later one's row remains.
    report[std::string(BackdropTypeName(s.backdropType))] = std::move(row);
  }
  return report;
}

}  // namespace game
