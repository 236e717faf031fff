#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/engine/storage/ScopedEnv.h"
#include "tests/scenario/ConsoleRun.h"

namespace scenario {
namespace {

using nlohmann::json;

// A small screen: the console works in screen pixels, and small pictures load faster.
ConsoleRun RunScript(const std::string& script, std::uint32_t seed = 7,
                     engine::ScreenSize screen = {270, 480}) {
  ScenarioGame::Setup setup;
  setup.seed = seed;
  setup.screen = screen;
  return RunConsole(script, setup);
}

TEST(Console, StatePrintsEveryField) {
  const ConsoleRun run = RunScript("state\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 1u);
  const json& s = run.states[0];
  for (const char* key : {"frame", "time", "game_state", "current_stage", "can_revive", "player",
                          "camera", "buildings", "menus", "texts", "widgets", "log", "user",
                          "prefs", "ads", "language", "audio", "frame_ms", "skins"}) {
    EXPECT_TRUE(s.contains(key)) << key;
  }
  for (const char* key :
       {"state", "x", "y", "vx", "vy", "score", "current_building", "confirmed_building"}) {
    EXPECT_TRUE(s["player"].contains(key)) << "player." << key;
  }
  EXPECT_TRUE(s["camera"].contains("x") && s["camera"].contains("y"));
  ASSERT_EQ(s["buildings"].size(), 6u) << "stage 1 has six buildings";
  for (const char* key : {"index", "x", "y", "type", "is_last"}) {
    EXPECT_TRUE(s["buildings"][0].contains(key)) << "buildings[]." << key;
  }
  EXPECT_TRUE(s["buildings"][5]["is_last"].get<bool>());
  EXPECT_EQ(s["game_state"], "Pending");
  EXPECT_EQ(s["menus"], json::array({"StartMenu"}));
  std::set<std::string> widgets;
  for (const json& widget : s["widgets"]) {
    widgets.insert(widget["name"].get<std::string>());
    for (const char* key : {"x", "y", "w", "h", "interactable"}) {
      EXPECT_TRUE(widget.contains(key)) << "widgets[]." << key;
    }
  }
  EXPECT_EQ(widgets,
            (std::set<std::string>{"StartButton", "LevelButton", "SettingButton", "GachaButton"}));
  EXPECT_EQ(s["texts"]["GoldText"], "0");
  EXPECT_EQ(s["user"]["unlocked_stage"], 0);
  EXPECT_EQ(s["user"]["skins"], json::array({1}));
  for (const char* key : {"language", "sfx_volume", "bgm_volume", "can_ask_to_review",
                          "has_local_unsaved_change", "token_valid"}) {
    EXPECT_TRUE(s["prefs"].contains(key)) << "prefs." << key;
  }
  EXPECT_FALSE(s["prefs"]["token_valid"].get<bool>());
  EXPECT_EQ(s["language"], "EN");
  EXPECT_EQ(s["ads"], json({{"ready", true}, {"showing", false}}));
  EXPECT_TRUE(s["audio"]["music_playing"].get<bool>());
  EXPECT_TRUE(s["audio"]["effects"].is_array());
  EXPECT_EQ(s["skins"], json({{"worn", 1},
                              {"owned", json::array({1})},
                              {"spinning", false},
                              {"highlighted", json::array()}}));
}

// A window's frames are as long as they come: a wait still runs its seconds of game time, to
// within the frame that ends it.
TEST(Console, InAWindowAWaitRunsItsSecondsOfGameTime) {
  // SDL's dummy drivers: a window's frame loop, timed as it goes, with no display, sound card or
  // session bus, whose libraries would keep memory to the end of the process.
  testing_support::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  testing_support::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  testing_support::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
  ScenarioGame::Setup setup;
  setup.window = true;
  const ConsoleRun run = RunConsole("state\nwait 1\nstate\n", setup);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 2u);
  const double waited = run.states[1]["time"].get<double>() - run.states[0]["time"].get<double>();
  EXPECT_GE(waited, 1.0 - 1e-4);
  EXPECT_LE(waited, 1.0 + 0.1) << "at most one frame more, and a window's frame is at most 0.1 s";
}

// frame_ms reports the frames that ended since the last state: none between two states of the
// same frame.
TEST(Console, FrameTimesCoverTheFramesSinceTheLastState) {
  const ConsoleRun run = RunScript("step 3\nstate\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 2u);
  const json& played = run.states[0]["frame_ms"];
  EXPECT_GT(played["last"].get<double>(), 0.0);
  EXPECT_GE(played["max"].get<double>(), played["last"].get<double>());
  const json& again = run.states[1]["frame_ms"];
  EXPECT_EQ(again["last"], played["last"]);
  EXPECT_EQ(again["max"].get<double>(), 0.0);
}

// The start button begins a run; a jump into the gap ends it on the ground; the restart button
// lays the same stage out again, at rest on its first roof behind the start menu.
TEST(Console, AFallEndsTheRunAndARestartLaysOutTheSameStage) {
  const ConsoleRun run = RunScript(
      "click StartButton\n"
      "jumpto 1\n"
      "state\n"
      "fall\n"
      "state\n"
      "click RestartButton\n"
      "state\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 3u);
  const json& landed = run.states[0];
  EXPECT_EQ(landed["game_state"], "InGame");
  EXPECT_EQ(landed["player"]["state"], "Idle");
  EXPECT_EQ(landed["player"]["confirmed_building"], 1);
  EXPECT_EQ(landed["player"]["score"], 1);
  EXPECT_EQ(landed["texts"]["PlayerScoreText"], "1");

  const json& fallen = run.states[1];
  EXPECT_EQ(fallen["game_state"], "GameOver");
  EXPECT_EQ(fallen["player"]["state"], "Die");
  EXPECT_TRUE(fallen["can_revive"].get<bool>());
  EXPECT_EQ(fallen["menus"].back(), "GameOverMenu");
  const float gapLeft = fallen["buildings"][1]["right"].get<float>();
  const float gapRight = fallen["buildings"][2]["left"].get<float>();
  const float x = fallen["player"]["x"].get<float>();
  EXPECT_GT(x, gapLeft) << "fell past the roof it left";
  EXPECT_LT(x, gapRight) << "fell in the gap before the next roof";

  const json& again = run.states[2];
  EXPECT_EQ(again["game_state"], "Pending");
  EXPECT_EQ(again["current_stage"], fallen["current_stage"]);
  EXPECT_EQ(again["buildings"].size(), fallen["buildings"].size());
  EXPECT_EQ(again["player"]["state"], "Idle");
  EXPECT_EQ(again["player"]["confirmed_building"], 0);
  EXPECT_EQ(again["player"]["score"], 0);
  EXPECT_EQ(again["menus"], json::array({"StartMenu"}));
}

// The ground and the left bound travel with the view: a fall far along the row ends the run too.
TEST(Console, AFallFarAlongTheRowEndsTheRun) {
  const ConsoleRun run = RunScript(
      "click StartButton\n"
      "jumpto 2\n"
      "jumpto 4\n"
      "fall\n"
      "state\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 1u);
  const json& s = run.states[0];
  EXPECT_EQ(s["game_state"], "GameOver");
  EXPECT_EQ(s["player"]["confirmed_building"], 4);
  EXPECT_GT(s["player"]["x"].get<float>(), s["buildings"][4]["right"].get<float>());
  EXPECT_GT(s["camera"]["x"].get<float>(), 15.0f) << "the view followed the run";
}

// From the start, in play or after a fall, `stage` lays the chosen stage out behind the start menu
// alone, as a level button does, and the start plays it with the in-play display alone: what the
// left run had open does not stay over the new one.
TEST(Console, StageLaysOutTheChosenStage) {
  for (const char* before :
       {"", "click StartButton\nstep 10\n", "click StartButton\nfall\nstep 30\n"}) {
    SCOPED_TRACE(before);
    const ConsoleRun run =
        RunScript(std::string(before) + "stage 5\nstate\nclick StartButton\nstep 2\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.states.size(), 2u);
    const json& laidOut = run.states[0];
    EXPECT_EQ(laidOut["game_state"], "Pending");
    EXPECT_EQ(laidOut["current_stage"], 5);
    EXPECT_EQ(laidOut["buildings"].size(), 8u)
        << "stage 6 is the breather after the first big steps";
    EXPECT_EQ(laidOut["menus"], json::array({"StartMenu"}));
    EXPECT_EQ(run.states[1]["game_state"], "InGame");
    EXPECT_EQ(run.states[1]["menus"], json::array({"InGameUi"}));
  }
}

// A bad line, or a command that cannot be carried out, ends the run with status 2 and names the
// line; what came before it ran. (Every way a line can be bad is in the console's unit tests.)
TEST(Console, ABadLineEndsTheRunWithStatusTwo) {
  struct Case {
    const char* script;
    const char* error;
    std::size_t states;
  };
  const Case cases[] = {
      {"state\n# a comment\n\nstep x\nstate\n",
       "error: line 4: step needs a whole number of frames", 1},
      {"state\nscreenshot /dev/null/shot.png\nstate\n",
       "error: line 2: screenshot: could not save /dev/null/shot.png", 1},
      {"state\nclick NoSuchButton\n", "error: line 2: no visible UI element named NoSuchButton", 1},
      {"raise mouseDownEvent\n", "error: line 1: no payload-less channel named mouseDownEvent", 0},
      {"jumpto 1\n", "error: line 1: jumpto: no run in progress", 0},
  };
  for (const Case& c : cases) {
    const ConsoleRun run = RunScript(c.script);
    EXPECT_EQ(run.exitCode, 2) << c.script;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.script << " gave " << run.errors;
    EXPECT_EQ(run.states.size(), c.states) << c.script;
  }
}

TEST(Console, QuitEndsTheScript) {
  const ConsoleRun run = RunScript("raise gameStartEvent\nstate\nquit\nstate\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["game_state"], "InGame") << "raise runs the channel's responses";
}

TEST(Console, ScreenshotSavesTheFrame) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "skyleap-console-shot.png";
  std::filesystem::remove(file);
  const ConsoleRun run = RunScript("screenshot " + file.string() + "\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace scenario
