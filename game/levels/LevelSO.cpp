/*
 * Prepares a stage's look and hands out random pieces of it. Init or SetThemeAndInfinityLevel
 * chooses a country, and SetCountryTheme draws one of its themes, then rebuilds the jump building
 * list and the landmark order from it. The const getters draw from that prepared state, so they
 * return empty results until a theme has been drawn.
 */
#include "game/levels/LevelSO.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/LevelCollectionSO.h"

namespace game {
namespace {

// Nearest integer of a single-precision product; an exact half goes to the even integer.
int RoundedShare(float fraction, int count) {
  // The product is stored as a float before rounding, and that decides the halves: 0.35f times 10
  // becomes exactly 3.5 and rounds to 4, while in double precision it would stay just below and
  // give 3. For 30 buildings, 10.5 goes to the even 10.
  const float product = fraction * static_cast<float>(count);
  return static_cast<int>(std::nearbyint(product));
}

template <class T>
T DrawFrom(const std::vector<T>& list) {
  if (list.empty()) {
    return T{};
  }
  // The list size is passed as the upper bound, so Range must exclude it for the index to be
  // valid. An entry that occurs twice is twice as likely.
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void LevelSO::Init() {
  if (Countries.empty()) {
    return;
  }
  country = Countries.front();
  SetCountryTheme();
}

void LevelSO::SetThemeAndInfinityLevel(int currentStage) {
  if (!LevelCollectionSO::IsStageInRange(currentStage)) {
    LevelCollectionSO::CheckStage(currentStage, name());
    currentStage = currentStage < 0 ? 0 : LevelCollectionSO::MAX_STAGE;
  }
  if (currentStage >= INFINITY_FIRST_STAGE) {
    // Stage 70 gets 20 buildings, and one more is added every three stages, so stage 100 has 30.
    // The mover counts below depend on this new value.
    numberOfBuildings = (currentStage - 10) / 3;
    leftRightMovingBuildings = RoundedShare(fractionOfLeftRightBuilding, numberOfBuildings);
    upDownMovingBuildings = RoundedShare(fractionOfUpDownBuilding, numberOfBuildings);
    // Without countries to rotate through the stage keeps the one it wears.
    if (!Countries.empty()) {
      // With three countries, stage 70 takes index 1, stage 71 index 2 and stage 72 index 0.
      country = Countries[static_cast<std::size_t>(currentStage) % Countries.size()];
    }
  }
  SetCountryTheme();
}

void LevelSO::SetCountryTheme() {
  if (countryCollectionSO == nullptr) {
    engine::Log::Error("Level without a theme collection: " + name());
    return;
  }
  CountryThemeSO* theme = countryCollectionSO->GetRandomCountrySOTheme(country);
  if (theme == nullptr) {
    // The previous look stays, so a stage already shown can still be laid out.
    return;
  }
  // The theme has to be stored before the two calls below, since both read it through
  // currentCountryThemeSO.
  currentCountryThemeSO = theme;
  SetJumpBuildingPrefabs();
  SetLandmarkOrder();
}

void LevelSO::SetJumpBuildingPrefabs() {
  jumpBuildingsPrefabs.clear();
  for (BuildingColumnType type : buildingColumnTypes) {
    const BuildingColumnClass* column = currentCountryThemeSO->FindBuildingColumn(type);
    if (column == nullptr) {
      engine::Log::Error("Theme " + currentCountryThemeSO->name() +
                         " has no building column: " + std::string(BuildingColumnTypeName(type)));
      continue;
    }
    // Columns are joined template by template, so a column offering four templates is drawn twice
    // as often as one offering two.
    jumpBuildingsPrefabs.insert(jumpBuildingsPrefabs.end(), column->buildingsPrefabs.begin(),
                                column->buildingsPrefabs.end());
  }
}

void LevelSO::SetLandmarkOrder() {
  const BackdropClass* landmarks = currentCountryThemeSO->FindBackdrop(BackdropType::Landmark);
  if (landmarks == nullptr) {
    return;
  }
  landmarkBuildings = &landmarks->bgbuildingsPrefabs;
  std::vector<int> pool;
  pool.reserve(landmarkBuildings->size());
  for (std::size_t i = 0; i < landmarkBuildings->size(); ++i) {
    pool.push_back(static_cast<int>(i));
  }
  landmarkRandomOrder.clear();
  // Draws without putting back, so each index lands in the order exactly once. From {0, 1, 2},
  // drawing position 1 yields index 1 and leaves {0, 2}.
  while (!pool.empty()) {
    const int position = engine::Random::Range(0, static_cast<int>(pool.size()));
    landmarkRandomOrder.push_back(pool[static_cast<std::size_t>(position)]);
    pool.erase(pool.begin() + position);
  }
}

engine::TemplateOf<Building> LevelSO::GetRandomBuilding() const {
  return DrawFrom(jumpBuildingsPrefabs);
}

engine::TemplateOf<BgBuilding> LevelSO::GetRandomBackdropBuilding(BackdropType backdropType) const {
  if (currentCountryThemeSO == nullptr) {
    return {};
  }
  const BackdropClass* backdrop = currentCountryThemeSO->FindBackdrop(backdropType);
  return backdrop != nullptr ? DrawFrom(backdrop->bgbuildingsPrefabs)
                             : engine::TemplateOf<BgBuilding>{};
}

engine::TemplateOf<BgBuilding> LevelSO::GetRandomLandmarkBuilding(int counter) const {
  if (landmarkBuildings == nullptr || landmarkRandomOrder.empty()) {
    return {};
  }
  const int n = static_cast<int>(landmarkRandomOrder.size());
  // A negative counter still walks the cycle instead of reading before the list.
  const int position = ((counter % n) + n) % n;
  const int index = landmarkRandomOrder[static_cast<std::size_t>(position)];
  // The list belongs to the theme and could have changed size since the shuffle, so the stored
  // index is checked again.
  if (index < 0 || static_cast<std::size_t>(index) >= landmarkBuildings->size()) {
    return {};
  }
  return (*landmarkBuildings)[static_cast<std::size_t>(index)];
}

// Draws nothing itself: the result stays the same until another theme is drawn.
std::string LevelSO::PutRandomBackground() const {
  if (currentCountryThemeSO == nullptr || currentCountryThemeSO->bgSpritesIndex == nullptr) {
    return {};
  }
  return currentCountryThemeSO->bgSpritesIndex->Value;
}

}  // namespace game
