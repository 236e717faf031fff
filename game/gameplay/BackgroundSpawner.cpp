#include "game/gameplay/BackgroundSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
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
  awakeFrom_ = 0;
  parking_ = true;
  landmarkCount = 0;
  isFirst = true;
  placed_ = 0;
  GetBackdropBuildingFromPool();
}

void BackgroundSpawner::ReturnAllBuildingsBackToPool() {
  for (const engine::TemplateOf<BgBuilding>& tpl : *buildingPrefabs) {
    dynamicPoolSO->ReturnAllObjectsToPool(tpl);
  }
}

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
    x = lastBuildingSpawned->transform().position().x + lastBuildingSpawned->SpriteWidth() +
        backdrop->bgBuildingDistance + spread;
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
  if (lastBuildingSpawned->transform().position().x <=
      playerStateSO->currentPosition.x + spawnDistance) {
    GetBackdropBuildingFromPool();
  }
}

void BackgroundSpawner::Enrol(BgBuilding& piece) {
  const auto old = std::find(row_.begin(), row_.end(), &piece);
  if (old != row_.end()) {
    if (static_cast<std::size_t>(old - row_.begin()) < awakeFrom_) {
      --awakeFrom_;
    }
    row_.erase(old);
  }
  if (!row_.empty() && !row_.front()->MovesLike(piece)) {
    parking_ = false;
  }
  row_.push_back(&piece);
}

void BackgroundSpawner::LateUpdate() {
  KeepInViewAwake();
}

void BackgroundSpawner::KeepInViewAwake() {
  const engine::Camera* camera = engine::Camera::main(engine());
  if (camera == nullptr) {
    return;
  }
  const float cameraX = camera->transform().position().x;
  const float left = camera->viewBounds().min.x - PARKING_MARGIN;
  // The newest piece stays awake: the next one is placed after it.
  while (parking_ && awakeFrom_ + 1 < row_.size() &&
         row_[awakeFrom_]->FollowedRightEdge(cameraX) < left) {
    row_[awakeFrom_]->gameObject().SetActive(false);
    ++awakeFrom_;
  }
  while (awakeFrom_ > 0 &&
         (!parking_ || row_[awakeFrom_ - 1]->FollowedRightEdge(cameraX) >= left)) {
    --awakeFrom_;
    BgBuilding& piece = *row_[awakeFrom_];
    piece.gameObject().SetActive(true);
    piece.Follow();
  }
}

BackgroundSpawner::Status BackgroundSpawner::status() const {
  Status s;
  s.backdropType = backdropType;
  s.placed = placed_;
  if (lastBuildingSpawned != nullptr) {
    s.lastX = lastBuildingSpawned->transform().position().x;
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
    report[std::string(BackdropTypeName(s.backdropType))] = std::move(row);
  }
  return report;
}

}  // namespace game
