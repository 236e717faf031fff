#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/scene/Template.h"
#include "game/levels/BackdropType.h"
#include "game/levels/BuildingColumnType.h"
#include "game/levels/Country.h"

namespace game {

class Building;
class BgBuilding;
class CountryThemeCollectionSO;
class CountryThemeSO;

// How one stage is laid out, and the holder of the stage's drawn look: the theme, the templates
// the jump buildings are drawn from and the shuffled landmark order. From stage
// INFINITY_FIRST_STAGE on the definition is rescaled to grow with the stage, and those values
// stay in the shared definition for the rest of the run of the program.
class LevelSO : public engine::DataAsset {
 public:
  static constexpr int INFINITY_FIRST_STAGE = 70;

  CountryThemeCollectionSO* countryCollectionSO = nullptr;
  // The first is worn on ordinary stages; infinity stages rotate through the list.
  std::vector<Country> Countries;
  // The widths the jump buildings are drawn from; a width listed twice counts twice.
  std::vector<BuildingColumnType> buildingColumnTypes;
  CountryThemeSO* currentCountryThemeSO = nullptr;
  std::vector<engine::TemplateOf<Building>> jumpBuildingsPrefabs;
  // A permutation of the indices of landmarkBuildings.
  std::vector<int> landmarkRandomOrder;
  // The drawn theme's own landmark list, not a copy.
  const std::vector<engine::TemplateOf<BgBuilding>>* landmarkBuildings = nullptr;
  Country country = Country::Singapore;

  // Jump Building
  int numberOfBuildings = 10;
  float firstBuildingSpawnHeight = -9.0f;
  float buildingDistance = 2.0f;
  float randomMaxDistance = 1.0f;
  float lowestBuildingHeight = -10.0f;
  float highestBuildingHeight = 2.0f;
  float buildingMaxDifference = 0.0f;
  float buildingMinDifference = 0.0f;

  // Jump Building Moving
  int leftRightMovingBuildings = 0;
  int upDownMovingBuildings = 0;
  float maxMovementDistance = 0.0f;
  float distanceMovedPerSec = 0.0f;

  static constexpr float fractionOfLeftRightBuilding = 0.35f;
  static constexpr float fractionOfUpDownBuilding = 0.35f;

  // Wears the first country and draws a theme; does nothing while Countries is empty.
  void Init();
  // Prepares the definition for a 0-based stage: an infinity stage rescales the building and
  // mover counts and picks its country from the rotation; every stage draws a fresh theme.
  // A stage outside [0, LevelCollectionSO::MAX_STAGE] is clamped into it, with an error line.
  void SetThemeAndInfinityLevel(int currentStage);

  // Each draw gives an empty template when there is nothing to draw from.
  engine::TemplateOf<Building> GetRandomBuilding() const;
  engine::TemplateOf<BgBuilding> GetRandomBackdropBuilding(BackdropType backdropType) const;
  // The landmark at position counter of the shuffled cycle.
  engine::TemplateOf<BgBuilding> GetRandomLandmarkBuilding(int counter) const;
  // The drawn theme's background id; empty when the theme has none.
  std::string PutRandomBackground() const;

 private:
  void SetCountryTheme();
  void SetJumpBuildingPrefabs();
  void SetLandmarkOrder();
};

}  // namespace game
