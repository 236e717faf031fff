#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/StringVariable.h"
#include "game/gameplay/BackgroundSpawner.h"
#include "game/gameplay/BgBuilding.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"

namespace backdrop_test {

// An engine with a main camera (size 10 on the 1080 x 1920 screen), the shared assets the
// backdrop reads, backdrop templates of a given width, and one level per theme: stage i wears
// the i-th theme added.
class BackdropWorld {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;

  BackdropWorld() {
    engine::GameObject& cameraObject = engine.scene().CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->SetOrthographicSize(10.0f);
    cameraObject.transform().SetPosition({0.0f, 1.0f, -10.0f});
  }

  // A template named name whose piece carries a sprite width × 4 world units (pivot centred).
  engine::TemplateOf<game::BgBuilding> Piece(const std::string& name, float width,
                                             float followCameraRate = 0.0f) {
    auto& sprite =
        assets.Create<engine::Sprite>(name + "/sprite", nullptr, engine::RectInt{0, 0, 1, 1}, 1.0f,
                                      engine::Vector2{0.5f, 0.5f}, engine::Vector2{width, 4.0f});
    auto& tpl = assets.Create<engine::Template>(
        name, engine::Template::Recipe(
                  [name, &sprite, followCameraRate](
                      engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                    engine::GameObject& o = scene.CreateObject(name, parent);
                    o.AddComponent<engine::SpriteRenderer>().SetSprite(&sprite);
                    o.AddComponent<game::BgBuilding>().followCameraRate = followCameraRate;
                    return o;
                  }));
    return engine::TemplateOf<game::BgBuilding>(&tpl);
  }

  static game::BackdropClass Kind(game::BackdropType type,
                                  std::vector<engine::TemplateOf<game::BgBuilding>> pieces,
                                  float distance = 1.0f, float spread = 0.0f,
                                  float minHeight = 0.0f, float maxHeight = 0.0f) {
    game::BackdropClass kind;
    kind.backdropType = type;
    kind.bgbuildingsPrefabs = std::move(pieces);
    kind.bgBuildingDistance = distance;
    kind.buildingSpreadDistance = spread;
    kind.randomMinHeight = minHeight;
    kind.randomMaxHeight = maxHeight;
    return kind;
  }

  game::CountryThemeSO& MakeTheme(const std::string& name,
                                  std::vector<game::BackdropClass> backdrops,
                                  const char* backgroundId = nullptr) {
    auto& theme = assets.Create<game::CountryThemeSO>(name);
    theme.backdrops = std::move(backdrops);
    if (backgroundId != nullptr) {
      auto& id = assets.Create<game::StringVariable>(name + "/id");
      id.SetValue(backgroundId);
      theme.bgSpritesIndex = &id;
    }
    return theme;
  }

  // The theme of the next stage; its country has no other theme.
  game::CountryThemeSO& AddStageTheme(std::vector<game::BackdropClass> backdrops,
                                      const char* backgroundId = nullptr) {
    const auto country = static_cast<game::Country>(levels.levelSOLinks.size());
    game::CountryThemeSO& theme = MakeTheme("theme" + std::to_string(levels.levelSOLinks.size()),
                                            std::move(backdrops), backgroundId);
    themes.countrySOThemes.push_back({country, {&theme}});
    auto& level = assets.Create<game::LevelSO>("level of " + theme.name());
    level.countryCollectionSO = &themes;
    level.Countries = {country};
    levels.levelSOLinks.push_back({1, &level});
    return theme;
  }

  // Builds the maps and draws each stage's theme, as the start-up does.
  void InitCollections() {
    themes.Init();
    levels.Init();
  }

  // From now on the stage's country has only this theme; the stage is prepared again, as the
  // game flow does before every attempt.
  void WearTheme(int stage, game::CountryThemeSO& theme) {
    themes.countrySOThemes[static_cast<std::size_t>(stage)].countryThemes = {&theme};
    themes.Init();
    LevelOf(stage).SetThemeAndInfinityLevel(stage);
  }

  game::LevelSO& LevelOf(int stage) { return *levels.GetCurrentLevelSO(stage); }

  game::BackgroundSpawner& Spawner(game::BackdropType type) {
    engine::Scene::Batch batch(engine.scene());
    auto& spawner = engine.scene()
                        .CreateObject("spawner " + std::string(game::BackdropTypeName(type)))
                        .AddComponent<game::BackgroundSpawner>();
    spawner.dynamicPoolSO = &pool;
    spawner.playerStateSO = &playerState;
    spawner.gameStateSO = &gameState;
    spawner.levelCollectionSO = &levels;
    spawner.backdropType = type;
    return spawner;
  }

  // The pieces a spawner has in use (awake or switched off out of view), left to right, each
  // checked to stand under the spawner and right of the one before.
  static std::vector<game::BgBuilding*> Row(const game::BackgroundSpawner& spawner) {
    std::vector<game::BgBuilding*> row = spawner.Pieces();
    for (std::size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i]->transform().parent(), &spawner.transform());
      if (i > 0) {
        EXPECT_GT(row[i]->transform().position().x, row[i - 1]->transform().position().x);
      }
    }
    return row;
  }

  void Frame() { engine.Tick(FRAME); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      Frame();
    }
  }

  engine::Engine engine;
  engine::AssetRegistry& assets = engine.assets();
  engine::Camera* camera = nullptr;
  game::DynamicPoolSO& pool = assets.Create<game::DynamicPoolSO>("Dynamic Pool SO");
  game::GameStateSO& gameState = assets.Create<game::GameStateSO>("GameStateSO");
  game::PlayerStateSO& playerState = assets.Create<game::PlayerStateSO>("PlayerStateSO");
  game::CountryThemeCollectionSO& themes = assets.Create<game::CountryThemeCollectionSO>("themes");
  game::LevelCollectionSO& levels = assets.Create<game::LevelCollectionSO>("levels");
};

}  // namespace backdrop_test
