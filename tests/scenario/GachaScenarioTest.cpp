/*
 * Plays the skin gacha through three starts of the game on one data folder: a spin, a click that
 * puts the won skin on, and a start that finds it still worn. The id won in the first start is
 * read from its printed state, then goes into the script of the second and the checks of the
 * third.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/scenario/ConsoleRun.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A player with 5000 gold spins the gacha through the console, puts the won skin on, and the
// character still wears it at the next start on the same device.
TEST(GachaScenario, ASpunSkinIsWornAndStaysOnAfterARestart) {
  const fs::path dir = fs::path(::testing::TempDir()) / "skyleap-gacha-scenario";
  // An ASSERT that fails returns before the removal at the end, so leftovers of such a run are
  // cleared here.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const json user = {{"gold", 5000}, {"current_skin_id", 1}, {"skins", {1}}};
  // The record is dumped twice because it is kept as a string under "user", not as a nested
  // object. The temporary stream closes with the statement, so the file is complete before the
  // game starts.
  std::ofstream(dir / "preferences.json") << json({{"user", user.dump()}}).dump();
  ScenarioGame::Setup setup;
  setup.dataDir = dir;

  const ConsoleRun spin = RunConsole(
      "click GachaButton\n"
      "click SpinButton\n"
      "state\n"
      "key escape\n"
      "state\n"
      "wait 3\n"
      "state\n",
      setup);
  ASSERT_EQ(spin.exitCode, 0) << spin.errors;
  ASSERT_EQ(spin.states.size(), 3u);
  const json& spinning = spin.states[0];
  EXPECT_TRUE(spinning["skins"]["spinning"].get<bool>());
  EXPECT_EQ(spinning["user"]["gold"], 0);
  EXPECT_EQ(spinning["skins"]["highlighted"].size(), 1u);
  EXPECT_EQ(spin.states[1]["menus"].back(), "GachaMenu") << "the back key waits for the spin";
  const json& done = spin.states[2];
  EXPECT_FALSE(done["skins"]["spinning"].get<bool>());
  ASSERT_EQ(done["skins"]["owned"].size(), 2u);
  // Skin 1 was owned from the start, so the won one comes second; the size check above makes the
  // index valid.
  const int won = done["skins"]["owned"][1].get<int>();
  EXPECT_EQ(done["skins"]["worn"], 1) << "won, not yet worn";
  EXPECT_EQ(done["skins"]["highlighted"], json::array({1}));

  const std::string tile = "GachaItem " + std::to_string(won);
  const ConsoleRun wear = RunConsole("click GachaButton\nclick " + tile + "\nstate\n", setup);
  ASSERT_EQ(wear.exitCode, 0) << wear.errors;
  ASSERT_EQ(wear.states.size(), 1u);
  EXPECT_EQ(wear.states[0]["user"]["current_skin_id"], won);
  EXPECT_EQ(wear.states[0]["skins"]["worn"], won) << "the character behind the menu too";
  EXPECT_EQ(wear.states[0]["skins"]["highlighted"], json::array({won}));

  const ConsoleRun again = RunConsole("state\nclick StartButton\nstate\n", setup);
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  ASSERT_EQ(again.states.size(), 2u);
  for (const json& s : again.states) {
    EXPECT_EQ(s["skins"]["worn"], won);
    EXPECT_EQ(s["skins"]["owned"], json::array({1, won}));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario
