/*
 * Runs the whole game against a real server process, and against stub servers that answer with
 * junk or too late. The fixture's tests fill a LazyScript, Play feeds it to one start of the game,
 * and the printed state lines come back as a ConsoleRun. Since a script is produced while it is
 * being read, it can fetch a PIN or stop the server in mid-run. Devices are folders under one
 * temporary root, so a second Play on the same name continues that player's data. StartServer has
 * to come before Play, which asks the server for its port.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/net/CurlHttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringStringGameEvent.h"
#include "game/core/StringStringStringGameEvent.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/network/NetworkManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/SceneChannels.h"
#include "game/ui/MenuManager.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/scenario/ConsoleRun.h"
#include "tests/scenario/ScenarioGame.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/SqliteFile.h"

namespace {

using nlohmann::json;
using scenario::ConsoleRun;
using scenario::ScenarioGame;

// MASKED has to change along with this: the eight digits become five stars and the last three,
// 567.
constexpr const char* NUMBER = "81234567";
// The number the server prints PINs for: Singapore's dial code, preselected by the menu.
constexpr const char* MASKED = "65-*****567";

// Console lines made one at a time as the game reads them, so that a line can use what the run
// did before it (the PIN the server printed for the login just sent).
class LazyScript : public std::streambuf {
 public:
  // Fixed text is wrapped in a function too, so that both kinds of part share one queue and keep
  // their order.
  void Add(std::string lines) {
    parts_.push_back([text = std::move(lines)] { return text; });
  }
  // The function runs when reading reaches it. It may return an empty string, which adds no line
  // and leaves just its side effect. Text should end in a newline, or the reader has to pull the
  // next part early to finish the line.
  void AddLater(std::function<std::string()> lines) { parts_.push_back(std::move(lines)); }

 protected:
  // The stream calls this when the current text is used up. It loops because a part may be empty:
  // after a part that yields "", the next one is made at once, and the end is reported when no
  // parts are left.
  int_type underflow() override {
    while (gptr() == egptr()) {
      if (next_ >= parts_.size()) {
        return traits_type::eof();
      }
      current_ = parts_[next_++]();
      // The read pointers point into current_, so it may be replaced only once its text has been
      // read to the end, which the loop condition ensures.
      setg(current_.data(), current_.data(), current_.data() + current_.size());
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::vector<std::function<std::string()>> parts_;
  std::size_t next_ = 0;
  std::string current_;
};

// The real server on loopback with its SQLite file in a temporary folder, and devices (data
// folders) that play against it.
class Online : public ::testing::Test {
 protected:
  void StartServer(std::vector<std::string> extra = {}) {
    // The server's folder is the same at each call, so a second server finds the database of the
    // first.
    server_ = std::make_unique<server_test::ServerProcess>(root_ / "server", std::move(extra));
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  std::filesystem::path Device(const std::string& name) const { return root_ / name; }

  // The phone login through the account menu, with the PIN the server printed.
  void LogIn(LazyScript& script) {
    // A number may ask for one PIN a minute: the last one is moved into the past, as the
    // server's own tests do.
    script.AddLater([this] {
      server_test::SqliteFile(root_ / "server").Exec("UPDATE pin_sends SET sent_at = sent_at - 61");
      return std::string();
    });
    script.Add(
        "click SettingButton\nclick AccountButton\n"
        "type MobileInput " +
        std::string(NUMBER) + "\nclick LoginButton\nwait 0.5\n");
    // Made only after the first login click and its wait have been read, when the server has
    // printed the PIN. The login button is used twice: first to ask for the PIN, then to send it.
    script.AddLater([this] { return "type PinInput " + server_->PinFor(MASKED) + "\n"; });
    script.Add("click LoginButton\nwait 1\n");
  }
  static void CompleteFirstStage(LazyScript& script) {
    // Expects the start menu with the first stage laid out. That stage has six buildings, numbered
    // 0 to 5, so the fifth jump lands on the last roof.
    script.Add("click StartButton\njumpto 1\njumpto 2\njumpto 3\njumpto 4\njumpto 5\nwait 0.5\n");
  }

  // One start of the game on a device; `after` looks at the game before it goes.
  ConsoleRun Play(const std::filesystem::path& device, LazyScript& script,
                  const std::function<void(ScenarioGame&)>& after = {}) {
    // The streams are handed over by pointer and read again after the game is gone, so they are
    // declared outside the block that holds it.
    std::istream in(&script);
    std::ostringstream out;
    std::ostringstream err;
    ScenarioGame::Setup setup;
    setup.script = "-";
    setup.streams = app::ConsoleStreams{&in, &out, &err};
    setup.dataDir = device;
    // Asked for anew at each start, since a restarted server may listen on another port.
    setup.server = Address();
    ConsoleRun run;
    {
      ScenarioGame game(setup);
      EXPECT_TRUE(game.opened());
      if (game.opened()) {
        run.exitCode = game.platform().Run();
        // Called after the script has ended but while the scene still exists, for values the state
        // lines do not print. It is skipped when the game did not open, so callers must cope with
        // untouched results.
        if (after) {
          after(game);
        }
      }
    }
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
      run.states.push_back(json::parse(line));
    }
    run.errors = err.str();
    // This does not stop the test, so callers check the number of states before they index into
    // them.
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return run;
  }

  // The server's copy of the record as a start of the game on device fetched it.
  json ServerCopy(const std::filesystem::path& device) {
    // This is a full start of the game on that device, with its stored login, and not a look into
    // the database; the wait gives the fetch time to finish.
    LazyScript script;
    script.Add("wait 1\nstate\n");
    json copy;
    Play(device, script, [&copy](ScenarioGame& game) {
      const auto& server = game.scene().gameState().tempServerUserModel;
      // Stays null when this start fetched no record.
      copy = server ? json(server->ToJson()) : json();
    });
    return copy;
  }

  static bool Has(const json& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  }
  static bool Widget(const json& state, const std::string& name) {
    for (const json& w : state["widgets"]) {
      if (w["name"] == name) {
        return true;
      }
    }
    return false;
  }
  static bool LogHas(const json& state, const std::string& text) {
    for (const json& line : state["log"]) {
      if (line["text"].get<std::string>().find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  // Declared before server_, so the server object is destroyed first and its folder afterwards.
  testing_support::TempDir root_;
  std::unique_ptr<server_test::ServerProcess> server_;
};

TEST_F(Online, AFirstStartPlaysOfflineThenAPinLoginLinksTheAccountAndKeepsTheTokenSecret) {
  StartServer();
  LazyScript script;
  script.Add("wait 1\nstate\n");
  LogIn(script);
  script.Add("state\nclick CloseButton\nstate\n");
  std::string token;
  const ConsoleRun run = Play(Device("phone"), script, [&token](ScenarioGame& game) {
    // Taken from the game itself, because the checks below require that no printed state contains
    // it.
    token = game.scene().playerPrefs().AccessToken();
  });
  ASSERT_EQ(run.states.size(), 3u) << run.errors;

  const json& first = run.states[0];
  EXPECT_EQ(first["network"]["server"], Address());
  EXPECT_TRUE(first["network"]["required_version"].is_string()) << "the version came back";
  EXPECT_FALSE(first["network"]["preloaded"]);
  EXPECT_TRUE(LogHas(first, "access token invalid"));
  EXPECT_TRUE(LogHas(first, "Preload Data Fail"));
  EXPECT_EQ(first["menus"], json::array({"StartMenu"})) << "no message box for a quiet failure";

  const json& linked = run.states[1];
  EXPECT_TRUE(linked["prefs"]["token_valid"]);
  EXPECT_NE(linked["user"]["id"], 0) << "the record carries the server's id";
  EXPECT_TRUE(linked["network"]["preloaded"]);
  EXPECT_FALSE(Has(linked["menus"], "Blocker"));
  EXPECT_EQ(linked["texts"]["MessageText"], "Login successful");
  // The default keeps a missing label from being an invalid lookup on a const object; the next
  // check then fails with an empty account.
  const std::string account = linked["texts"].value("AccountInformationText", "");
  EXPECT_NE(account.find("567"), std::string::npos) << account;
  EXPECT_EQ(account.find(NUMBER), std::string::npos) << "only the masked number shows";
  EXPECT_EQ(run.states[2]["menus"].back(), "AccountMenu");

  // An empty token would be found at position 0 of every text, and the checks below would fail for
  // a misleading reason.
  ASSERT_FALSE(token.empty());
  for (const json& state : run.states) {
    EXPECT_EQ(state.dump().find(token), std::string::npos);
  }
  EXPECT_EQ(run.errors.find(token), std::string::npos);
  const std::string preferences =
      testing_support::ReadAll(Device("phone") / engine::KeyValueStore::FILE_NAME);
  // An empty text would pass the next check without proving anything.
  EXPECT_FALSE(preferences.empty());
  EXPECT_EQ(preferences.find(token), std::string::npos);
}

TEST_F(Online, ALevelCompletedOnlineReachesTheServerAndANewDeviceAdoptsIt) {
  StartServer();
  LazyScript first;
  LogIn(first);
  // The first click closes the login message, the second the account menu beneath it, which leads
  // back to the start menu that the stage needs.
  first.Add("click CloseButton\nclick AccountCloseButton\n");
  CompleteFirstStage(first);
  first.Add("state\n");
  const ConsoleRun played = Play(Device("phone"), first);
  ASSERT_EQ(played.states.size(), 1u) << played.errors;
  const json& local = played.states[0]["user"];
  // With no gold earned, the comparisons with the server and the tablet would hold even if nothing
  // had been saved.
  ASSERT_GT(local["gold"].get<int>(), 0);
  EXPECT_EQ(played.states[0]["menus"].back(), "LevelCompleteMenu");

  const json copy = ServerCopy(Device("phone"));
  EXPECT_EQ(copy["gold"], local["gold"]) << "the background save reached the server";
  // Stages count from zero here, so 1 means that beating the first stage opened the second.
  EXPECT_EQ(copy["unlocked_stage"], 1);

  // A tablet that never saved takes the account's record, save id included.
  LazyScript second;
  LogIn(second);
  second.Add("state\n");
  const ConsoleRun adopted = Play(Device("tablet"), second);
  ASSERT_EQ(adopted.states.size(), 1u) << adopted.errors;
  const json& tablet = adopted.states[0];
  EXPECT_EQ(tablet["user"]["gold"], local["gold"]);
  EXPECT_EQ(tablet["user"]["save_id"], local["save_id"]);
  EXPECT_EQ(tablet["current_stage"], 1) << "the start menu's stage follows the record";
  EXPECT_FALSE(Has(tablet["menus"], "SyncDataMenu"));
}

// Two devices with saves of their own: the login opens the choice; the chosen record ends on both
// sides.
class OnlineChoice : public Online, public ::testing::WithParamInterface<bool> {};

TEST_P(OnlineChoice, TwoSavesOpenTheChoiceAndTheChosenRecordEndsOnBothSides) {
  const bool keepServer = GetParam();
  StartServer();
  // The phone plays the first stage twice online.
  LazyScript first;
  LogIn(first);
  first.Add("click CloseButton\nclick AccountCloseButton\n");
  CompleteFirstStage(first);
  // Completing the stage opened the next one, so the first has to be laid out again before it can
  // be replayed.
  first.Add("stage 0\n");
  CompleteFirstStage(first);
  first.Add("state\n");
  const ConsoleRun phone = Play(Device("phone"), first);
  ASSERT_EQ(phone.states.size(), 1u) << phone.errors;
  const int phoneGold = phone.states[0]["user"]["gold"].get<int>();

  // The tablet plays it once offline first, then logs in.
  LazyScript second;
  CompleteFirstStage(second);
  // Leaves the level-complete menu for the start menu, where LogIn finds the settings button.
  second.Add("click NextButton\n");
  LogIn(second);
  // The first state shows the open choice, the second what is left a second after the click.
  second.Add("state\nclick " +
             std::string(keepServer ? "UseServerDataButton" : "UseLocalDataButton") +
             "\nwait 1\nstate\n");
  const ConsoleRun tablet = Play(Device("tablet"), second);
  ASSERT_EQ(tablet.states.size(), 2u) << tablet.errors;
  const json& choosing = tablet.states[0];
  EXPECT_EQ(choosing["menus"].back(), "SyncDataMenu");
  const int tabletGold = choosing["user"]["gold"].get<int>();
  EXPECT_EQ(choosing["texts"]["LocalGoldText"], std::to_string(tabletGold));
  EXPECT_EQ(choosing["texts"]["ServerGoldText"], std::to_string(phoneGold));
  EXPECT_NE(choosing["texts"]["ServerUpdatedAtText"], "-");

  const json& chosen = tablet.states[1];
  EXPECT_FALSE(Has(chosen["menus"], "SyncDataMenu"));
  EXPECT_FALSE(Has(chosen["menus"], "Blocker"));
  ASSERT_NE(phoneGold, tabletGold) << "the two records must differ to tell the choice";
  // If the phone had 12 gold and the tablet 6, keeping the server's record expects 12 and keeping
  // the local one expects 6.
  const int expected = keepServer ? phoneGold : tabletGold;
  EXPECT_EQ(chosen["user"]["gold"], expected);
  // Another start of the tablet reads the server's side, which shows that a local choice was also
  // sent there.
  EXPECT_EQ(ServerCopy(Device("tablet"))["gold"], expected);
}

INSTANTIATE_TEST_SUITE_P(KeepServerOrLocal, OnlineChoice, ::testing::Bool());

TEST_F(Online, AServerGoneMidRunFailsQuietlyAndTheNextStartSendsTheRecord) {
  StartServer();
  LazyScript first;
  LogIn(first);
  first.Add("click CloseButton\nclick AccountCloseButton\n");
  // Runs between the login and the first jump, so the stage is completed with a valid token but no
  // server to save to.
  first.AddLater([this] {
    server_->Stop();
    return std::string();
  });
  CompleteFirstStage(first);
  first.Add("wait 1\nstate\n");
  const ConsoleRun offline = Play(Device("phone"), first);
  ASSERT_EQ(offline.states.size(), 1u) << offline.errors;
  const json& state = offline.states[0];
  EXPECT_EQ(state["menus"].back(), "LevelCompleteMenu") << "no message box over the game";
  EXPECT_TRUE(state["prefs"]["has_local_unsaved_change"]);
  const int gold = state["user"]["gold"].get<int>();
  ASSERT_GT(gold, 0);

  StartServer();  // the same database, on a new port
  // The first start after it sends the record, the second sees the server's copy.
  LazyScript again;
  again.Add("wait 1\n");
  // The returned states are not needed; Play itself still checks that the game ended with status
  // 0.
  Play(Device("phone"), again);
  EXPECT_EQ(ServerCopy(Device("phone"))["gold"], gold);
}

TEST_F(Online, AnOutdatedGameIsStoppedByAMessageWithoutClose) {
  StartServer({"--min-version", "999.0.0"});
  LazyScript script;
  script.Add("wait 1\nstate\n");
  const ConsoleRun run = Play(Device("phone"), script);
  ASSERT_EQ(run.states.size(), 1u) << run.errors;
  const json& state = run.states[0];
  EXPECT_EQ(state["menus"].back(), "MessageMenu");
  // Searching backwards from position 0 can match only there, so a result of 0 means the text
  // starts with these words.
  EXPECT_EQ(state["texts"]["MessageText"].get<std::string>().rfind("A new version is available", 0),
            0u);
  EXPECT_FALSE(Widget(state, "CloseButton"));
  EXPECT_TRUE(LogHas(state, "version outdated"));
}

// A server of the test's own that answers every request with a file of the JSON parsing suite
// (as a success and as an error, by turns), then one that answers too late: the game never
// falls over and the blocker never stays.
TEST(OnlineReplies, BrokenAndSlowRepliesNeverBringTheGameDownNorLeaveTheBlockerOpen) {
  const std::filesystem::path suite =
      std::filesystem::path(SKYLEAP_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
  if (!std::filesystem::is_directory(suite)) {
    GTEST_SKIP() << "no " << suite;
  }
  std::vector<std::string> bodies;
  for (const auto& entry : std::filesystem::directory_iterator(suite)) {
    bodies.push_back(testing_support::ReadAll(entry.path()));
  }
  // Directory order is unspecified; sorting gives the bodies the same order in each run.
  std::sort(bodies.begin(), bodies.end());
  // Shared by the server's handler, which counts requests, and the loop below, which ends once
  // there have been as many requests as bodies.
  std::atomic<std::size_t> served{0};
  testnet::LoopbackServer junk([&](const testnet::LoopbackServer::Request&) {
    const std::size_t i = served++;
    return testnet::LoopbackServer::Reply{
        testnet::LoopbackServer::Http(i % 2 == 0 ? 200 : 422, bodies[i % bodies.size()])};
  });
  testing_support::TempDir data;
  ScenarioGame::Setup setup;
  setup.dataDir = data.path();
  setup.server = junk.base();
  ScenarioGame game(setup);
  ASSERT_TRUE(game.opened());
  const game::SceneChannels& channels = game.scene().channels();
  game::MenuManager& menus = game.scene().menuManager();
  engine::CurlHttpClient& http = *game.platform().http();
  auto open = [&menus](const char* id) {
    const auto& stack = menus.AllOpenedMenus();
    return std::find(stack.begin(), stack.end(), id) != stack.end();
  };
  // Plays frames until no request is in flight. The limit of 600 turns a request that hangs into a
  // failed check instead of an endless test. A message box left by the reply is closed, so that it
  // does not carry over to the next event.
  auto settle = [&] {
    for (int frame = 0; frame < 600 && http.inFlight() > 0; ++frame) {
      game.Frames(1);
    }
    EXPECT_EQ(http.inFlight(), 0u);
    EXPECT_FALSE(open(game::GameSceneBuilder::BLOCKER_ID));
    menus.CloseMenu(game::GameSceneBuilder::MESSAGE_MENU_ID);
  };
  for (std::size_t i = 0; served < bodies.size(); ++i) {
    // Changes after each full round of the six events: rounds with i from 0 to 5 are in the
    // background, 6 to 11 are not, 12 to 17 are again. The last three events take no such flag.
    const bool background = (i / 6) % 2 == 0;
    switch (i % 6) {
      case 0:
        channels.networkGetVersionEvent->Raise(background);
        break;
      case 1:
        channels.networkRefreshTokenEvent->Raise(background);
        break;
      case 2:
        channels.networkGetMeEvent->Raise(background);
        break;
      case 3:
        channels.networkLoginEvent->Raise("mobile", "65-1");
        break;
      case 4:
        channels.networkSendPhonePinEvent->Raise("65-1");
        break;
      default:
        channels.networkAuthEvent->Raise("mobile", "65-1", "1");
        break;
    }
    settle();
  }

  testnet::LoopbackServer slow([](const testnet::LoopbackServer::Request&) {
    return testnet::LoopbackServer::Reply{testnet::LoopbackServer::Http(200, "{}"),
                                          std::chrono::milliseconds(3000)};
  });
  game.scene().network().SetServerUrl(game::ServerEnvEnum::Development, slow.base());
  engine::CurlHttpClient::Settings quick = http.settings();
  // Far below the 3000 ms the slow server waits, so the client gives up before the reply comes.
  quick.totalTimeoutMs = 300;
  http.SetSettings(quick);
  // A foreground request opens the blocker at once, which is checked before a frame is played.
  channels.networkGetMeEvent->Raise(false);
  EXPECT_TRUE(open(game::GameSceneBuilder::BLOCKER_ID));
  // The loop of settle is repeated here because settle would also close the message box that the
  // last check looks for.
  for (int frame = 0; frame < 600 && http.inFlight() > 0; ++frame) {
    game.Frames(1);
  }
  EXPECT_FALSE(open(game::GameSceneBuilder::BLOCKER_ID));
  EXPECT_TRUE(open(game::GameSceneBuilder::MESSAGE_MENU_ID));
}

}  // namespace
