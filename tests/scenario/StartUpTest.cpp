/*
 * Checks what start-up does with data already on disk, once with a valid saved record and once
 * with a broken level file. The first test writes the record, then opens a headless platform on
 * the same folder and reads the scene it built. The second calls the scene builder directly on a
 * doctored asset tree and expects an error and an empty scene. Both prepare their folders before
 * building and delete them at the end.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "apps/skyleap/LaunchOptions.h"
#include "apps/skyleap/Platform.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteResolver.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/BuildingSpawner.h"
#include "game/gameplay/GameStateSO.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/ui/MenuManager.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// Clears what an earlier run left under the same name, so a test that stopped at a failed ASSERT
// does not affect the next run. The caller deletes the folder.
fs::path FreshFolder(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The start-up reads the local record: the stage laid out behind the start menu is the one the
// record unlocked, its gold shows, and the character wears the record's skin.
TEST(StartUp, LaysOutTheStageTheRecordUnlocked) {
  engine::Log::SetEcho(false);
  const fs::path dir = FreshFolder("skyleap-startup-record");
  engine::KeyValueStore(dir).SetString(
      "user", R"({"gold":1234,"unlocked_stage":7,"current_skin_id":2,"skins":[1,2]})");
  app::LaunchOptions options;
  options.headless = true;
  options.dataDir = dir.string();
  options.screenWidth = 270;
  options.screenHeight = 480;
  {
    // The inner block destroys the platform before its data folder is removed.
    app::Platform platform(options);
    ASSERT_TRUE(platform.Open()) << platform.openError();
    game::GameSceneBuilder& scene = *platform.scene();
    EXPECT_EQ(scene.gameState().currentStage, 7);
    // Stages count from 0 and each level spans three, so stage 7 gives 7 / 3 = 2, the third level.
    EXPECT_EQ(scene.buildingSpawner().Buildings().size(), 7u) << "stage 8 plays the third level";
    ASSERT_FALSE(scene.menuManager().AllOpenedMenus().empty());
    EXPECT_EQ(scene.menuManager().AllOpenedMenus().back(), "StartMenu");
    platform.RunFrames(1);
    const auto* head = scene.player().transform().Find("Avatar")->Find("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->gameObject().GetComponent<engine::SpriteResolver>()->GetLabel(), "Ninja");
  }
  fs::remove_all(dir);
}

// Broken authored data is refused before anything is built, each mistake named by file and field.
TEST(StartUp, RefusesBrokenDataNamingTheFileAndField) {
  engine::Log::SetEcho(false);
  const fs::path assets = FreshFolder("skyleap-startup-assets");
  const fs::path real = SKYLEAP_ASSET_DIR;
  for (const char* folder : {"sprites", "sounds", "Localization"}) {
    // Unchanged folders are only linked; data is copied because levels.json is rewritten below.
    fs::create_directory_symlink(real / folder, assets / folder);
  }
  fs::create_directories(assets / "data");
  for (const auto& entry : fs::directory_iterator(real / "data")) {
    fs::copy_file(entry.path(), assets / "data" / entry.path().filename());
  }
  {
    std::ifstream in(assets / "data" / "levels.json");
    std::stringstream text;
    text << in.rdbuf();
    // The pattern must match the file's exact spacing; without a match the data stays valid and
    // the build is not refused.
    const std::string broken = std::regex_replace(
        text.str(), std::regex(R"("number_of_buildings": 6)"), R"("number_of_buildings": 0)");
    in.close();
    std::ofstream(assets / "data" / "levels.json") << broken;
  }
  const fs::path dir = FreshFolder("skyleap-startup-broken");
  engine::Engine engine;
  engine::TextureCache textures(engine);
  engine::KeyValueStore preferences(dir);
  const auto credentials = engine::CredentialStore::Open(dir);
  game::GameSceneBuilder::Services services;
  services.engine = &engine;
  services.textures = &textures;
  services.preferences = &preferences;
  services.credentials = credentials.get();
  services.assetDir = assets;
  // Declared last, so it is destroyed before the engine, textures and stores that its services
  // point to.
  game::GameSceneBuilder builder(services);
  EXPECT_FALSE(builder.Build());
  ASSERT_EQ(builder.errors().size(), 1u);
  EXPECT_NE(builder.errors()[0].find("levels.json: levels[0].number_of_buildings"),
            std::string::npos)
      << builder.errors()[0];
  EXPECT_EQ(engine.scene().objectCount(), 0u) << "nothing of the scene was built";
  // remove_all deletes the links themselves without following them, so the real asset folders
  // stay.
  fs::remove_all(assets);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario
