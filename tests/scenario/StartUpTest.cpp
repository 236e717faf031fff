/*
 * Starts the game on prepared files and checks what start-up makes of them, once through
 * app::Platform with a stored user record and once through GameSceneBuilder alone with a damaged
 * levels.json. Each test puts its files in place first, because the record and the authored data
 * are read while the game opens. The folders are wiped before use and removed at the end, after
 * whatever was reading them is done.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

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
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/BuildingSpawner.h"
#include "game/gameplay/GameStateSO.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/ui/MenuManager.h"
#include "protocol/UserModel.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// Wipes the folder before making it, because a failed ASSERT leaves a test early and skips the
// clean-up at its end; files of such a run must not reach the next one.
fs::path FreshFolder(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The start-up reads the local record: the stage laid out behind the start menu is the one the
// record unlocked, its gold shows, and the character wears the record's skin. A stage past the
// last one (an older build, a hand edit) is played as the last one, and nothing else of the
// record is lost.
TEST(StartUp, LaysOutTheStageTheRecordUnlocked) {
  struct Case {
    int stored;
    int played;
    std::size_t buildings;
  };
  engine::Log::SetEcho(false);
  // Stage 7 is kept as stored, while 100001 is played as 100000. The building count there follows
  // (stage - 10) / 3, so 99990 / 3 gives 33330.
  for (const Case& c : {Case{7, 7, 8}, Case{100001, 100000, 33330}}) {
    SCOPED_TRACE(c.stored);
    const fs::path dir = FreshFolder("skyleap-startup-record");
    // The store is a temporary that is gone when this statement ends, before the platform opens
    // the same folder.
    engine::KeyValueStore(dir).SetString(
        "user", R"({"gold":1234,"unlocked_stage":)" + std::to_string(c.stored) +
                    R"(,"save_id":"SaveIdOfThisUser","current_skin_id":2,"skins":[1,2]})");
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
      EXPECT_EQ(scene.gameState().currentStage, c.played);
      EXPECT_EQ(scene.buildingSpawner().Buildings().size(), c.buildings);
      const protocol::UserModel& user = scene.playerPrefs().userModel();
      EXPECT_EQ(user.unlocked_stage, c.played);
      EXPECT_EQ(user.gold, 1234);
      EXPECT_EQ(user.save_id, "SaveIdOfThisUser");
      EXPECT_EQ(user.skins, (std::vector<int>{1, 2}));
      // Has to stop the test on an empty list, since back() below needs at least one menu.
      ASSERT_FALSE(scene.menuManager().AllOpenedMenus().empty());
      EXPECT_EQ(scene.menuManager().AllOpenedMenus().back(), "StartMenu");
      platform.RunFrames(1);
      const auto* head = scene.player().transform().Find("Avatar")->Find("Head");
      ASSERT_NE(head, nullptr);
      EXPECT_EQ(head->gameObject().GetComponent<engine::SpriteResolver>()->GetLabel(), "Ninja");
    }
    fs::remove_all(dir);
  }
}

// Broken authored data is refused before anything is built, each mistake named by file and field.
TEST(StartUp, RefusesBrokenDataNamingTheFileAndField) {
  engine::Log::SetEcho(false);
  const fs::path assets = FreshFolder("skyleap-startup-assets");
  const fs::path real = SKYLEAP_ASSET_DIR;
  // Folders that stay as they are can be links, but data is copied file by file: levels.json is
  // rewritten below, and writing through a link would change the real assets.
  for (const char* folder : {"sprites", "sounds", "Localization"}) {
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
    // Every match is replaced, yet one error is expected, for levels[0]. The test therefore
    // depends on the first level alone having this exact text, spacing included.
    const std::string broken = std::regex_replace(
        text.str(), std::regex(R"("number_of_buildings": 6)"), R"("number_of_buildings": 0)");
    in.close();
    // The temporary stream is flushed and closed at the end of the statement, so Build() reads the
    // complete file.
    std::ofstream(assets / "data" / "levels.json") << broken;
  }
  const fs::path dir = FreshFolder("skyleap-startup-broken");
  engine::Engine engine;
  engine::TextureCache textures(engine);
  engine::KeyValueStore preferences(dir);
  const auto credentials = engine::CredentialStore::Open(dir);
  // Services holds plain pointers, so the engine, textures and stores are declared before the
  // builder and outlive it.
  game::GameSceneBuilder::Services services;
  services.engine = &engine;
  services.textures = &textures;
  services.preferences = &preferences;
  services.credentials = credentials.get();
  services.assetDir = assets;
  game::GameSceneBuilder builder(services);
  EXPECT_FALSE(builder.Build());
  ASSERT_EQ(builder.errors().size(), 1u);
  EXPECT_NE(builder.errors()[0].find("levels.json: levels[0].number_of_buildings"),
            std::string::npos)
      << builder.errors()[0];
  EXPECT_EQ(engine.scene().objectCount(), 0u) << "nothing of the scene was built";
  // Removing the tree deletes the links themselves, not the real folders they lead to.
  fs::remove_all(assets);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario
