/*
 * Runs a Preloader without a network and checks which events it raises, and in what order. Each
 * event appends a line of text to one shared list, and the tests compare that list with the
 * expected chain. The server's answers are imitated by writing the version, token and server
 * record straight into the game state and preferences; the next PreloadData call then goes on to
 * the first piece still missing. A stored user record has to be written before StartUp, which
 * reads it, while game state values belong after StartUp, which resets them.
 */
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/BoolGameEventListener.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringStringBoolGameEvent.h"
#include "game/core/StringStringBoolGameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/network/Preloader.h"
#include "game/ui/Menu.h"
#include "game/ui/MenuManager.h"
#include "game/ui/localization/LocalizationService.h"
#include "game/ui/localization/StringExtension.h"
#include "protocol/TokenModel.h"
#include "protocol/UserModel.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using namespace std::chrono_literals;
using game::BoolGameEvent;
using game::GameEvent;
using game::Preloader;

// A preloader with every channel it raises recorded in order, on a device whose preference
// file holds what a test stores before StartUp.
class PreloaderCase : public ::testing::Test {
 protected:
  PreloaderCase()
      : device(engine),
        store(dir.path()),
        credentials(dir.path()),
        gameState(engine.assets().Create<game::GameStateSO>("GameStateSO")),
        prefs(engine.assets().Create<game::PlayerPrefSO>("PlayerPrefSO")) {
    engine::Log::SetEcho(false);
    // A fixed language keeps the start language independent of the machine that runs the tests.
    device.SetLanguageOverride({"en", "US"});
    // Attach comes before anything that touches tokens or the record: StoreValidToken and StartUp
    // both work through these two stores.
    prefs.Attach(store, credentials);
    prefs.SetStartLanguage(&game::LocalizationService::ShowStartLanguage);
    prefs.SetClock([] { return std::chrono::system_clock::now(); });
    // Listeners join their channels once the batch ends, with their fields set.
    engine::Scene::Batch batch(engine.scene());
    engine::GameObject& o = engine.scene().CreateObject("Preloader");
    // This pointer has to be set before the Plain and Flagged calls below, because both add their
    // listener to the preloader's own object through preloaderObject().
    preloader = &o.AddComponent<Preloader>();
    Preloader& p = *preloader;
    p.gameStateSO = &gameState;
    p.playerPrefSO = &prefs;
    p.dynamicPoolSO = &engine.assets().Create<game::DynamicPoolSO>("DynamicPoolSO");
    p.messageMenuID = &Id("MessageMenu");
    p.syncDataMenuID = &Id("SyncDataMenu");
    p.initManagerEvent = &Plain("initManager");
    p.enterSceneEvent = &Plain("enterScene");
    p.preloadCompleteEvent = &Plain("preloadComplete");
    p.refreshPlayerInfoEvent = &Plain("refreshPlayerInfo");
    p.networkGetVersionEvent = &Flagged("getVersion");
    p.networkRefreshTokenEvent = &Flagged("refreshToken");
    p.networkGetMeEvent = &Flagged("getMe");
    p.networkSaveMeEvent = &Flagged("saveMe");
    auto& open = engine.assets().Create<game::StringGameEvent>("openMenu");
    o.AddComponent<game::StringGameEventListener>().Event = &open;
    o.GetComponent<game::StringGameEventListener>()->Response.Add(
        [this](std::string_view id) { raised.push_back("openMenu " + std::string(id)); });
    p.openMenuEvent = &open;
    auto& message = engine.assets().Create<game::StringStringBoolGameEvent>("openMenuWithData");
    auto& messageListener = o.AddComponent<game::StringStringBoolGameEventListener>();
    messageListener.Event = &message;
    // The flag becomes the last word of the entry, so a test can tell a message the player may
    // close from one that stays up.
    messageListener.Response.Add([this](std::string_view id, std::string_view text, bool close) {
      raised.push_back("message " + std::string(id) + " " + std::string(text) +
                       (close ? " closable" : " fixed"));
    });
    p.openMenuWithDataEvent = &message;
    p.loadingText = &engine.scene().CreateObject("LoadingText");
  }

  // The asset is named after its value with "ID" added: "StartMenu" gives an asset "StartMenuID"
  // holding "StartMenu". The start menu test looks the asset up again by that name.
  const game::StringVariable& Id(const char* value) {
    auto& id = engine.assets().Create<game::StringVariable>(std::string(value) + "ID");
    id.SetValue(value);
    return id;
  }
  // The lambda keeps the bare pointer, so the name must outlive the fixture. String literals do;
  // the c_str() of a temporary string would dangle.
  GameEvent& Plain(const char* name) {
    auto& channel = engine.assets().Create<GameEvent>(name);
    auto& listener = preloaderObject().AddComponent<game::GameEventListener>();
    listener.SetGameEvent(&channel);
    listener.GetResponse().Add([this, name] { raised.emplace_back(name); });
    return channel;
  }
  // The channel is assigned after AddComponent, so call this inside a Scene::Batch, which holds
  // back the joining until the field is set. The flag is recorded as a word: true gives "getMe
  // background", false "getMe foreground".
  BoolGameEvent& Flagged(const char* name) {
    auto& channel = engine.assets().Create<BoolGameEvent>(name);
    auto& listener = preloaderObject().AddComponent<game::BoolGameEventListener>();
    listener.Event = &channel;
    listener.Response.Add([this, name](bool background) {
      raised.push_back(std::string(name) + (background ? " background" : " foreground"));
    });
    return channel;
  }
  engine::GameObject& preloaderObject() { return preloader->gameObject(); }

  // Writes the raw JSON past the preferences, as an earlier run would have left it. It takes
  // effect when StartUp reads the record, so call it first.
  void StoreUser(const std::string& json) { store.SetString("user", json); }
  void StoreValidToken() {
    protocol::TokenModel token;
    token.token = "secret";
    // The preferences use the real clock, so the expiry lies far enough ahead for the token to
    // count as valid whenever the tests run.
    token.expire = "2999-01-01T00:00:00";
    prefs.SetAccessToken(token);
  }
  // Gold 9000 and stage 7 differ from what most tests store locally, so the values left at the end
  // show which of the two records won.
  static protocol::UserModel ServerRecord(const std::string& saveId) {
    protocol::UserModel server;
    server.gold = 9000;
    server.unlocked_stage = 7;
    server.save_id = saveId;
    return server;
  }
  // Start-up and the version step done, with a valid token refreshed: the next step reconciles.
  void ReachReconcile(const std::string& serverSaveId) {
    // StartUp resets the game state, so the version and the server record are filled in after it,
    // not before.
    preloader->StartUp();
    gameState.serverRequiredVersion = "0.0.1";
    StoreValidToken();
    gameState.tempServerUserModel = ServerRecord(serverSaveId);
    // Drops the events of StartUp itself, so a test sees just what its own calls raise.
    raised.clear();
  }

  // Members are built in this order and destroyed in reverse. The folder comes first because both
  // stores open inside it and must be gone before it is removed; the engine precedes the device
  // and the two references, which bind to assets it creates.
  testing_support::TempDir dir;
  engine::Engine engine;
  engine::Device device;
  engine::KeyValueStore store;
  engine::FileCredentialStore credentials;
  game::GameStateSO& gameState;
  game::PlayerPrefSO& prefs;
  Preloader* preloader = nullptr;
  std::vector<std::string> raised;
};

TEST_F(PreloaderCase, StartUpReadsTheRecordThenEntersTheSceneAndAsksForTheVersion) {
  StoreUser(R"({"gold":50,"unlocked_stage":4})");
  // Set to true beforehand, so that finding it false afterwards proves the reset.
  gameState.canRevive = true;
  engine::LogCapture log;
  preloader->StartUp();
  // The second call must add nothing: the list below still holds each event once.
  preloader->StartUp();
  EXPECT_EQ(raised,
            (std::vector<std::string>{"initManager", "enterScene", "getVersion background"}));
  EXPECT_FALSE(gameState.canRevive) << "the game state was reset";
  // Stage 4 comes from unlocked_stage in the stored record, so the record is applied after the
  // reset, not wiped by it.
  EXPECT_EQ(gameState.currentStage, 4);
  EXPECT_TRUE(preloader->loadingText->activeSelf()) << "a background preload shows its label";
  EXPECT_TRUE(log.Contains("getting version"));
}

TEST_F(PreloaderCase, AFailureEndsTheChainAndThePreloadStaysIncomplete) {
  preloader->StartUp();
  raised.clear();
  engine::LogCapture log;
  preloader->OnPreloadFail();
  // The complete event marks the end of the chain, not its success; listeners have to read
  // isPreloaded to tell the two apart.
  EXPECT_EQ(raised, (std::vector<std::string>{"preloadComplete"}));
  EXPECT_TRUE(log.Contains("Preload Data Fail"));
  EXPECT_FALSE(preloader->loadingText->activeSelf());
  EXPECT_FALSE(gameState.isPreloaded);
}

// Walks the chain by supplying one piece at a time: version too old, then no token, then a token
// not yet refreshed, then no server record. Each call stops at the first gap and raises just the
// event for it.
TEST_F(PreloaderCase, EachStepAsksForTheFirstMissingPiece) {
  preloader->StartUp();
  gameState.serverRequiredVersion = "999.0";
  raised.clear();
  preloader->PreloadData(true);
  // ASSERT rather than EXPECT, since the next check reads raised[0] and an empty list would be
  // read out of bounds.
  ASSERT_EQ(raised.size(), 1u) << "an outdated build stops at the message, never completing";
  EXPECT_EQ(raised[0],
            "message MessageMenu " + game::StringExtension::Translate("Not Up To Date") + " fixed");

  gameState.serverRequiredVersion = "0.0.1";
  raised.clear();
  preloader->PreloadData(true);
  EXPECT_EQ(raised, (std::vector<std::string>{"preloadComplete"})) << "no token: the chain fails";

  // A token kept from an earlier run is refreshed before the record is fetched.
  StoreValidToken();
  // After the reset the token is still stored but no longer counts as refreshed in this run, so
  // the next step asks for a refresh instead of failing.
  prefs.ResetState();
  raised.clear();
  preloader->PreloadData(false);
  EXPECT_EQ(raised, (std::vector<std::string>{"refreshToken foreground"}));
  // Storing the token again plays the part of the refresh answer. With version and token settled,
  // the server record is the next gap.
  StoreValidToken();
  raised.clear();
  preloader->PreloadData(true);
  EXPECT_EQ(raised, (std::vector<std::string>{"getMe background"}));
}

// Save "A" here and "B" on the server: both sides have an id and they differ, so neither may
// overwrite the other. The preload still counts as complete, no saveMe goes out and the local gold
// stays at 50.
TEST_F(PreloaderCase, TwoDifferentRecordsOpenTheChoiceAndSaveNothing) {
  StoreUser(R"({"gold":50,"save_id":"A"})");
  ReachReconcile("B");
  preloader->PreloadData(true);
  EXPECT_EQ(raised, (std::vector<std::string>{"preloadComplete", "openMenu SyncDataMenu"}));
  EXPECT_TRUE(gameState.isPreloaded);
  EXPECT_EQ(prefs.userModel().gold, 50);
}

// The local record has no save_id, which marks it as new, so the server's record replaces it
// without a question, although there is local gold. The adopted record is then sent back with
// saveMe, and the player info is refreshed last.
TEST_F(PreloaderCase, ANewInstallationTakesTheServersRecordAndItsStage) {
  StoreUser(R"({"gold":50})");
  ReachReconcile("B");
  preloader->PreloadData(true);
  EXPECT_EQ(raised, (std::vector<std::string>{"preloadComplete", "saveMe background",
                                              "refreshPlayerInfo"}));
  EXPECT_EQ(prefs.userModel().gold, 9000);
  EXPECT_EQ(prefs.userModel().save_id, "B");
  EXPECT_EQ(gameState.currentStage, 7);
  EXPECT_FALSE(preloader->loadingText->activeSelf());
}

TEST_F(PreloaderCase, TheSameRecordIsSentAndAForegroundEndSaysSo) {
  StoreUser(R"({"gold":50,"save_id":"A"})");
  ReachReconcile("A");
  // The helper's 9000 gold and stage 7 would count as progress the device lacks and open the
  // choice. With 40 gold and stage 0 the server holds nothing extra, so the local record is sent.
  gameState.tempServerUserModel->gold = 40;
  gameState.tempServerUserModel->unlocked_stage = 0;
  preloader->PreloadData(false);
  EXPECT_EQ(raised, (std::vector<std::string>{
                        "preloadComplete", "saveMe foreground",
                        "message MessageMenu " +
                            game::StringExtension::Translate("Login successful") + " closable"}));
  EXPECT_EQ(prefs.userModel().gold, 50) << "the local record goes to the server";
}

// The ids match, gold is 50 on both sides and stage 7 comes from the helper, so skin 3 alone makes
// the difference. Sending the local record would lose it, hence the choice.
TEST_F(PreloaderCase, TheSameSaveWithProgressOnlyTheServerHoldsOpensTheChoice) {
  StoreUser(R"({"gold":50,"unlocked_stage":7,"save_id":"A","skins":[1]})");
  ReachReconcile("A");
  gameState.tempServerUserModel->gold = 50;
  gameState.tempServerUserModel->skins = {1, 3};
  // Called once the skin list has its final content, as for the two records in the rule test
  // below.
  gameState.tempServerUserModel->InitSkins();
  preloader->PreloadData(true);
  EXPECT_EQ(raised, (std::vector<std::string>{"preloadComplete", "openMenu SyncDataMenu"}));
  EXPECT_TRUE(gameState.isSyncChoicePending) << "no save goes out until the player chose";
  EXPECT_EQ(prefs.userModel().gold, 50);
}

// One advantage is enough, and equal values are none: 101 gold against 100 counts, 100 against 100
// does not. In the last row the server is behind in gold and stage, yet skin 5 alone still makes
// the answer true.
TEST(PreloaderRule, TheServerHoldsMoreWhenItHasGoldStagesOrSkinsTheDeviceLacks) {
  struct Case {
    const char* name;
    std::int64_t serverGold;
    int serverStage;
    std::vector<int> serverSkins;
    bool holdsMore;
  };
  const std::vector<Case> cases = {
      {"the same", 100, 3, {1, 2}, false},         {"less of everything", 50, 1, {1}, false},
      {"more gold", 101, 3, {1, 2}, true},         {"a later stage", 100, 4, {1, 2}, true},
      {"a skin not owned here", 10, 0, {5}, true},
  };
  protocol::UserModel local;
  local.gold = 100;
  local.unlocked_stage = 3;
  local.skins = {1, 2};
  local.InitSkins();
  for (const Case& c : cases) {
    // Adds the row's name to a failure message, which would otherwise show the same line for any
    // row.
    SCOPED_TRACE(c.name);
    protocol::UserModel server;
    server.gold = c.serverGold;
    server.unlocked_stage = c.serverStage;
    server.skins = c.serverSkins;
    server.InitSkins();
    EXPECT_EQ(Preloader::ServerHoldsMore(server, local), c.holdsMore);
  }
}

TEST_F(PreloaderCase, ALoginFetchesTheLinkedAccountsRecordAnewInTheForeground) {
  StoreUser(R"({"gold":50,"save_id":"A"})");
  ReachReconcile("B");  // a record of an earlier account, fetched before this login
  // The login has to drop the record fetched earlier. If it stayed, the next step would reconcile
  // the device with the previous account's save "B".
  preloader->OnNetworkAuthSuccess();
  EXPECT_EQ(raised, (std::vector<std::string>{"getMe foreground"}));
  EXPECT_FALSE(gameState.tempServerUserModel.has_value());
}

TEST_F(PreloaderCase, AnAdoptedRecordsStageIsLaidOutOnceTheStartMenuIsOnTop) {
  // A manager with two plain menus; the menu-closed channel takes a menu off its stack.
  auto& closed = engine.assets().Create<game::StringGameEvent>("onCloseMenu");
  // Declared outside the block because it is used after the batch has ended, when the menus and
  // listeners are fully set up.
  game::MenuManager* manager = nullptr;
  {
    engine::Scene::Batch batch(engine.scene());
    engine::GameObject& ui = engine.scene().CreateObject("UI");
    manager = &ui.AddComponent<game::MenuManager>();
    for (const char* name : {"StartMenu", "AccountMenu"}) {
      engine::GameObject& o = engine.scene().CreateObject(name, &ui.transform());
      auto& menu = o.AddComponent<game::Menu>();
      // Menu::id takes a non-const pointer while Id returns a const reference. The asset itself
      // was created non-const, so the cast is well defined.
      menu.id = const_cast<game::StringVariable*>(&Id(name));
      menu.onCloseMenuEvent = &closed;
      manager->menus.push_back(&menu);
    }
    auto& listener = ui.AddComponent<game::StringGameEventListener>();
    listener.Event = &closed;
    listener.Response.Add(manager, &game::MenuManager::OnCloseMenu);
    auto& preloaderListener = preloaderObject().AddComponent<game::StringGameEventListener>();
    preloaderListener.Event = &closed;
    preloaderListener.Response.Add(preloader, &Preloader::OnMenuClosed);
    // The fixture leaves this event, menuManager and startMenuID unset, so the layout of a stage
    // is covered in this test alone.
    preloader->gamePendingEvent = &Plain("gamePending");
  }
  manager->Init();
  preloader->menuManager = manager;
  preloader->startMenuID = engine.assets().Find<game::StringVariable>("StartMenuID");

  StoreUser(R"({"gold":50})");
  ReachReconcile("B");
  manager->OpenMenu("StartMenu");
  preloader->PreloadData(true);
  EXPECT_EQ(gameState.currentStage, 7);
  // The start menu is already on top when the record is adopted, so the event comes at once,
  // within PreloadData.
  EXPECT_EQ(std::count(raised.begin(), raised.end(), "gamePending"), 1);

  // After a login the account menu is over the start menu: the stage waits for it to close.
  prefs.userModel().save_id.clear();
  // StartUp has already run, so this call just replaces the version, token and server record and
  // clears the list. With the local save_id emptied above, record "C" is adopted as on a new
  // installation.
  ReachReconcile("C");
  // A stage other than the 7 adopted before, so a leftover value cannot pass for the new one.
  gameState.tempServerUserModel->unlocked_stage = 3;
  manager->OpenMenu("AccountMenu");
  preloader->PreloadData(false);
  EXPECT_EQ(gameState.currentStage, 3);
  // The stage number changes at once; just the event is held back while the account menu covers
  // the start menu.
  EXPECT_EQ(std::count(raised.begin(), raised.end(), "gamePending"), 0);
  manager->CloseMenu("AccountMenu");
  EXPECT_EQ(std::count(raised.begin(), raised.end(), "gamePending"), 1);
}

}  // namespace
