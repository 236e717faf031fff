/*
 * Checks the scenery templates against the shipped art and theme data instead of made-up samples.
 * RegisterAll has to run before the themes are loaded, because the loader resolves template names
 * to assets already registered in the engine, and the collection is initialised after that. The
 * tests then instantiate templates and compare them with the manifest, check draw order and camera
 * coverage, and finally render each country's scene headlessly and count the pixels nothing has
 * covered.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/DynamicPoolSO.h"
#include "game/gameplay/Background.h"
#include "game/gameplay/BackgroundItem.h"
#include "game/gameplay/BackgroundSpawner.h"
#include "game/gameplay/BgBuilding.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/ParticlesSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"
#include "game/levels/ThemeLoader.h"
#include "game/scene/BackgroundTemplates.h"

namespace {

using game::BackdropType;
using game::BackgroundTemplates;

// The macro has to expand to the folder that contains data/themes.json and data/sprites.json; the
// tests have no substitute for these files.
const std::filesystem::path ASSETS = SKYLEAP_ASSET_DIR;

// A missing file reads as empty input, on which parse throws, so the test ends with an exception
// rather than a failed expectation.
nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// The real art and data on a small screen (24 pixels per world unit keeps rasterising quick).
class BackgroundTemplatesTest : public ::testing::Test {
 protected:
  BackgroundTemplatesTest() {
    // The orthographic size of 10 is half the view's height, so 480 pixels span 20 units, 24
    // pixels each, and the 270 pixel width shows 11.25 units.
    engine.SetScreenSize({270, 480});
    engine::GameObject& cameraObject = engine.scene().CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->SetOrthographicSize(10.0f);
    cameraObject.transform().SetPosition({5.5f, 1.0f, -10.0f});
  }

  // Every template name of themes.json that the scenery answers for resolves to a registered
  // template; jump buildings (another subsystem's) get placeholders.
  protocol::DataLoadResult LoadThemes() {
    return game::ThemeLoader::LoadFile(
        ASSETS / "data" / "themes.json",
        [this](std::string_view name) -> const engine::Template* {
          // Creates a fresh, empty template for each jump building name, just so the loader gets a
          // non-null answer. Nothing in these tests instantiates one.
          if (name.starts_with("building/")) {
            return &engine.assets().Create<engine::Template>(std::string(name));
          }
          // Find gives null for a name that was never registered, which is how a scenery name
          // without a template comes to light.
          return engine.assets().Find<engine::Template>(name);
        },
        engine.assets(), collection);
  }

  // Declared first because the initialisers of textures, particles and collection below use it.
  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine::TextureCache textures{engine};
  game::ParticlesSO& particles = engine.assets().Create<game::ParticlesSO>("ParticlesSO");
  game::CountryThemeCollectionSO& collection =
      engine.assets().Create<game::CountryThemeCollectionSO>("themes");
};

TEST_F(BackgroundTemplatesTest, EveryBackdropOfTheThemesBuildsItsPieceFromTheArt) {
  const protocol::DataLoadResult registered =
      BackgroundTemplates::RegisterAll(engine, textures, particles);
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // the empty error list of a good result.
  ASSERT_TRUE(registered.ok()) << registered.errors.front();
  const protocol::DataLoadResult themes = LoadThemes();
  ASSERT_TRUE(themes.ok()) << themes.errors.front();
  collection.Init();

  // Held by value on purpose: the brackets return a reference into the temporary document, which
  // is gone at the end of this statement.
  const nlohmann::json manifest = ReadJson(ASSETS / "data" / "sprites.json")["sprites"];
  std::set<BackdropType> kinds;
  int pieces = 0;
  for (const game::CountrySOTheme& entry : collection.countrySOThemes) {
    for (const game::CountryThemeSO* theme : entry.countryThemes) {
      for (const game::BackdropClass& backdrop : theme->backdrops) {
        for (const auto& tpl : backdrop.bgbuildingsPrefabs) {
          const std::string& name = tpl.get()->name();
          game::BgBuilding* piece = tpl.Instantiate(engine.scene(), nullptr);
          ASSERT_NE(piece, nullptr) << name;
          const auto* renderer = piece->gameObject().GetComponent<engine::SpriteRenderer>();
          ASSERT_NE(renderer, nullptr) << name;
          ASSERT_NE(renderer->sprite(), nullptr) << name;
          ASSERT_NE(renderer->sprite()->texture(), nullptr) << name;
          // at() throws when the manifest lacks the name, whereas the bracket operator on a const
          // object has undefined behaviour for a missing key.
          const nlohmann::json& art = manifest.at(name);
          EXPECT_NEAR(renderer->sprite()->size().x, art["size"][0].get<float>(), 1e-3f) << name;
          EXPECT_NEAR(renderer->sprite()->size().y, art["size"][1].get<float>(), 1e-3f) << name;
          // The manifest measures the pivot's height from the top of the picture, the sprite from
          // the bottom. A manifest value of 1, the lower edge, has to arrive as 0.
          EXPECT_NEAR(renderer->sprite()->pivot().y, 1.0f - art["pivot"][1].get<float>(), 1e-4f)
              << name;
          EXPECT_FLOAT_EQ(piece->SpriteWidth(), art["size"][0].get<float>()) << name;
          EXPECT_EQ(renderer->sortingOrder(),
                    BackgroundTemplates::SortingOrder(backdrop.backdropType));
          EXPECT_EQ(piece->followCameraRate,
                    BackgroundTemplates::FollowCameraRate(backdrop.backdropType));
          kinds.insert(backdrop.backdropType);
          ++pieces;
        }
      }
    }
  }
  // Five is the number of backdrop kinds, so the themes have to use each of them at least once.
  EXPECT_EQ(kinds.size(), 5u);
  // A lower bound, so that added art does not break the test while empty theme lists cannot pass
  // unnoticed. Pieces are counted per use: a template listed by two themes counts twice.
  EXPECT_GE(pieces, 39);
}

TEST_F(BackgroundTemplatesTest, LayersDrawBackToFrontAndScrollSlowerTheFartherBack) {
  const BackdropType backToFront[] = {BackdropType::Cloud, BackdropType::BackBuilding,
                                      BackdropType::Landmark, BackdropType::Building,
                                      BackdropType::Tree};
  // Starting from the picture's own order forces the first layer in front of it, and starting the
  // rate at 1 forces that layer to lag behind the camera. Both comparisons are strict, so no two
  // layers may share an order or a rate.
  int order = BackgroundTemplates::BACKGROUND_SORTING_ORDER;
  float rate = 1.0f;
  for (BackdropType type : backToFront) {
    EXPECT_GT(BackgroundTemplates::SortingOrder(type), order) << game::BackdropTypeName(type);
    EXPECT_LT(BackgroundTemplates::FollowCameraRate(type), rate) << game::BackdropTypeName(type);
    order = BackgroundTemplates::SortingOrder(type);
    rate = BackgroundTemplates::FollowCameraRate(type);
  }
  // Here order and rate hold the values of the last, frontmost layer.
  EXPECT_LT(order, 0) << "the play field draws from order 0 up";
  EXPECT_GT(rate, 0.0f);
}

TEST_F(BackgroundTemplatesTest, BackgroundPicturesCarryTheirIdAndCoverTheView) {
  ASSERT_TRUE(BackgroundTemplates::RegisterAll(engine, textures, particles).ok());
  const nlohmann::json themes = ReadJson(ASSETS / "data" / "themes.json");
  for (const nlohmann::json& country : themes["countries"]) {
    for (const nlohmann::json& theme : country["themes"]) {
      const std::string id = theme["background_id"].get<std::string>();
      const auto* tpl = engine.assets().Find<engine::Template>(id);
      // Stops here on a missing template, which the next statement would otherwise try to
      // instantiate.
      ASSERT_NE(tpl, nullptr) << id;
      auto* item =
          engine::TemplateOf<game::BackgroundItem>(tpl).Instantiate(engine.scene(), nullptr);
      ASSERT_NE(item, nullptr) << id;
      EXPECT_EQ(item->ID(), id);
    }
  }
  // On a landscape screen too, the picture stays behind the whole view as the camera moves.
  engine.SetScreenSize({480, 270});
  // The wide screen shows about 35.6 units across (20 * 480 / 270) instead of 11.25, and the
  // camera moves by more than a whole view. A picture sized or placed just for the portrait start
  // would leave a gap.
  camera->transform().Translate({40.0f, 0.0f, 0.0f});
  // A frame has to run between the camera's move and reading the bounds, to give the pictures
  // their chance to follow.
  engine.Tick(1.0f / 60.0f);
  const engine::Bounds view = camera->viewBounds();
  std::vector<game::BackgroundItem*> items;
  for (const engine::Transform* root : engine.scene().roots()) {
    root->gameObject().GetComponentsInChildren(items);
  }
  // Without this check an empty list would skip the loop and the test would pass having compared
  // nothing.
  ASSERT_FALSE(items.empty());
  for (const game::BackgroundItem* item : items) {
    const engine::Bounds picture =
        item->gameObject().GetComponent<engine::SpriteRenderer>()->bounds();
    EXPECT_LE(picture.min.x, view.min.x + 1e-3f) << item->ID();
    EXPECT_LE(picture.min.y, view.min.y + 1e-3f) << item->ID();
    EXPECT_GE(picture.max.x, view.max.x - 1e-3f) << item->ID();
    EXPECT_GE(picture.max.y, view.max.y - 1e-3f) << item->ID();
    EXPECT_EQ(item->gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder(),
              BackgroundTemplates::BACKGROUND_SORTING_ORDER);
  }
}

TEST_F(BackgroundTemplatesTest, ABackdropWhoseNameDoesNotSayItsKindIsRefused) {
  // It could not be placed in any row.
  game::ManifestSprite piece;
  // The name has the right number of parts, but "Tower" is not one of the five kinds, so the
  // refusal rests on that part alone.
  piece.name = "backdrop/Japan/Tower/a";
  piece.kind = "backdrop";
  piece.file = "x.svg";
  piece.size = {1.0f, 1.0f};
  const protocol::DataLoadResult registered =
      BackgroundTemplates::Register(engine, textures, {piece});
  ASSERT_EQ(registered.errors.size(), 1u);
  EXPECT_EQ(registered.errors[0],
            "sprites.json: sprites.backdrop/Japan/Tower/a: a backdrop is named "
            "backdrop/<Country>/<Kind>/<variant>");
  // An error alone is not enough: the refused piece must not leave a template behind that a theme
  // could still find.
  EXPECT_EQ(engine.assets().Find<engine::Template>("backdrop/Japan/Tower/a"), nullptr);
}

// Each country's stage start as the player sees it, drawn by the headless renderer: the picture,
// the five rows and, for scale, a few of the art's jump buildings. The screenshots land in the
// build folder (screenshots/backdrop_<Country>.png) to be looked at.
TEST_F(BackgroundTemplatesTest, EachCountrysBackdropFillsTheScreen) {
  ASSERT_TRUE(BackgroundTemplates::RegisterAll(engine, textures, particles).ok());
  ASSERT_TRUE(LoadThemes().ok());
  collection.Init();
  const nlohmann::json art = ReadJson(ASSETS / "data" / "sprites.json")["sprites"];
  // Twice the fixture's size at the same proportions: the view still spans 11.25 by 20 units, now
  // at 48 pixels per unit.
  engine.SetScreenSize({540, 960});
  // Magenta marks what nothing was drawn over; the pixel count below looks for exactly this
  // colour. Art containing pure magenta would be counted as a gap too.
  camera->SetBackgroundColor(engine::Color::FromHex(0xff00ff));
  engine::RenderSystem render;
  engine.AddSystem(render);
  engine::HeadlessBackend backend({540, 960});
  ASSERT_TRUE(backend.Open(engine));
  const std::filesystem::path folder = std::filesystem::path(SKYLEAP_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);

  auto& pool = engine.assets().Create<game::DynamicPoolSO>("Dynamic Pool SO");
  auto& gameState = engine.assets().Create<game::GameStateSO>("GameStateSO");
  auto& playerState = engine.assets().Create<game::PlayerStateSO>("PlayerStateSO");
  // A stage's start: the character on the first roof at x 0, the camera snapped to it.
  playerState.currentPosition = {0.0f, -2.0f};
  // With this view the screen runs from x -5.5 to 5.75 and from y -9 to 11.
  camera->transform().SetPosition({0.125f, 1.0f, -10.0f});
  auto& background = engine.scene().CreateObject("Background").AddComponent<game::Background>();
  background.gameStateSO = &gameState;
  for (const game::Country country : game::ALL_COUNTRIES) {
    const std::string id = "bg_" + std::string(game::CountryName(country)) + "_1";
    background.backgroundItems.push_back(
        engine::TemplateOf<game::BackgroundItem>(engine.assets().Find<engine::Template>(id))
            .Instantiate(engine.scene(), nullptr));
  }
  std::vector<game::BackgroundSpawner*> spawners;
  for (const BackdropType type : game::ALL_BACKDROP_TYPES) {
    // Delays the spawner's start until its fields are set. The level collection is still missing
    // at that point; the country loop supplies it before it starts the row.
    engine::Scene::Batch batch(engine.scene());
    auto& spawner = engine.scene()
                        .CreateObject(std::string(game::BackdropTypeName(type)) + " spawner")
                        .AddComponent<game::BackgroundSpawner>();
    spawner.dynamicPoolSO = &pool;
    spawner.playerStateSO = &playerState;
    spawner.gameStateSO = &gameState;
    spawner.backdropType = type;
    spawners.push_back(&spawner);
  }

  for (const game::Country country : game::ALL_COUNTRIES) {
    const std::string name(game::CountryName(country));
    auto& level = engine.assets().Create<game::LevelSO>("level " + name);
    level.countryCollectionSO = &collection;
    // With a single country in the level, the theme can come from nowhere else, so the screenshot
    // shows the country it is named after.
    level.Countries = {country};
    auto& levels = engine.assets().Create<game::LevelCollectionSO>("levels " + name);
    levels.levelSOLinks = {{1, &level}};
    levels.Init();
    background.levelCollectionSO = &levels;
    // Looks the picture up through the level collection, so that has to be assigned first. The
    // same holds for the spawners and OnStartGameListened below.
    background.ChangeBgSprite();
    for (game::BackgroundSpawner* spawner : spawners) {
      spawner->levelCollectionSO = &levels;
      spawner->OnStartGameListened();
    }
    // The play field in front: the jump buildings' pictures where a stage's first roofs stand.
    std::vector<engine::GameObject*> field;
    const float heights[] = {-9.0f, -8.0f, -7.2f, -8.4f};
    const int columns[] = {2, 1, 2, 2};
    // x is the left edge of the next building, and each one is centred on its own width with a gap
    // of 1.5 after it. From -1 with widths 2, 1, 2, 2 the centres fall at 0, 3, 6 and 9.5, which
    // puts the first under the character.
    float x = -1.0f;
    for (int i = 0; i < 4; ++i) {
      const std::string key = "building/" + name + "/tile_" + std::to_string(columns[i]) +
                              "_column/" + (i % 2 == 0 ? "a" : "b");
      game::ManifestSprite entry;
      entry.file = art[key]["file"].get<std::string>();
      entry.size = {art[key]["size"][0].get<float>(), art[key]["size"][1].get<float>()};
      // Flipped by hand because the raw JSON counts from the top, as in the first test.
      entry.pivot = {art[key]["pivot"][0].get<float>(), 1.0f - art[key]["pivot"][1].get<float>()};
      engine::GameObject& building = engine.scene().CreateObject(key);
      auto& renderer = building.AddComponent<engine::SpriteRenderer>();
      renderer.SetSprite(BackgroundTemplates::LoadSprite(textures, entry));
      building.transform().SetPosition({x + static_cast<float>(columns[i]) * 0.5f, heights[i], 0});
      x += static_cast<float>(columns[i]) + 1.5f;
      field.push_back(&building);
    }
    // The stage start, then far into the run: the character 60 units on, the camera with it.
    for (const bool run : {false, true}) {
      for (int frame = 0; frame < 120; ++frame) {
        if (run) {
          // Character and camera move by the same half unit before the frame is drawn, so their
          // distance stays constant; 120 frames make 60 units.
          playerState.currentPosition.x += 0.5f;
          camera->transform().Translate({0.5f, 0.0f, 0.0f});
        }
        backend.Step(engine);
        // The standing shot needs fewer frames: the check follows the step, so frames 0 to 40 are
        // drawn, 41 in all.
        if (!run && frame == 40) {
          break;
        }
      }
      engine::Image image;
      ASSERT_TRUE(backend.renderer()->ReadPixels(image)) << name;
      const std::string shot = "backdrop_" + name + (run ? "_run" : "") + ".png";
      EXPECT_TRUE(image.SavePng((folder / shot).string()));
      // Counted rather than checked pixel by pixel, so a gap gives one failure with its size
      // instead of thousands.
      int uncovered = 0;
      for (const engine::Color32 pixel : image.pixels()) {
        uncovered += pixel == engine::Color32{255, 0, 255, 255} ? 1 : 0;
      }
      EXPECT_EQ(uncovered, 0) << shot << ": the camera's clear colour shows through";
      for (const game::BackgroundSpawner* spawner : spawners) {
        const auto placed = spawner->status().placed;
        // Eskimo_Ice has no trees; every other row reaches past the right edge of the view.
        if (spawner->backdropType == BackdropType::Tree && country == game::Country::Eskimo_Ice) {
          EXPECT_EQ(placed, 0);
        } else {
          EXPECT_GT(placed, 1) << shot << " " << game::BackdropTypeName(spawner->backdropType);
          // lastX is read in this branch alone, since a row that placed nothing has no last
          // position to dereference.
          EXPECT_GT(*spawner->status().lastX, camera->viewBounds().max.x) << shot;
          // The stricter of the two limits: at the start the view ends at 5.75 but the row must
          // pass 10, and after the run it ends at 65.75 but the row must pass 70. Rows therefore
          // have to be laid out ahead of what is visible.
          EXPECT_GT(*spawner->status().lastX, playerState.currentPosition.x + 10.0f) << shot;
        }
      }
    }
    // Background and spawners are reused for the next country, so character and camera return to
    // the start; otherwise its first shot would be taken 60 units into the run.
    playerState.currentPosition = {0.0f, -2.0f};
    camera->transform().SetPosition({0.125f, 1.0f, -10.0f});
    for (engine::GameObject* building : field) {
      // The jump buildings are made anew for each country, and those left standing would show up
      // in the next one's pictures.
      engine.scene().Destroy(*building);
    }
  }
}

}  // namespace
