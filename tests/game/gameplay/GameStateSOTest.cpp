/*
 * Runs the version check of GameStateSO over a table of required and application versions, and its
 * reset over a state filled by hand. Each table row states the expected answer and whether the
 * texts can be read; the log is captured so that a silent fallback is told apart from a real
 * comparison. The remaining tests cover a state without a required version and what survives
 * ResetState.
 */
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/gameplay/GameStateSO.h"

namespace {

using game::GameStateSO;

// When readable is false, upToDate is true and a warning is expected as well.
struct VersionCase {
  const char* required;
  const char* application;
  bool upToDate;
  bool readable;
};

// Control characters shown escaped, so that every case has a one-line name.
std::string Shown(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VersionCase.
void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << "required \"" << Shown(c.required) << "\", application \"" << Shown(c.application) << "\"";
}

class VersionCheck : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionCheck, ComparesNumbersPartByPartAndNeverFailsOnText) {
  const VersionCase& c = GetParam();
  engine::LogCapture log;
  GameStateSO state;
  state.serverRequiredVersion = c.required;
  EXPECT_EQ(state.CheckVersionIsUpToDate(c.application), c.upToDate);
  // Compared both ways: a readable pair must also leave no such warning.
  EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Unable to compare versions"), !c.readable);
}

// Parts compare as numbers: 1.10 satisfies 1.9.5 because 10 > 9. A missing part ranks below 0, so
// 1.4 fails 1.4.0 while 1.2.0 satisfies 1.2. A part may reach 2147483647; one more makes the text
// unreadable.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionCheck,
    ::testing::Values(
        VersionCase{"1.4.0", "1.4.0", true, true}, VersionCase{"1.4.0", "1.3.9", false, true},
        VersionCase{"1.4.0", "1.4", false, true}, VersionCase{"1.9.5", "1.10", true, true},
        VersionCase{"1.2", "1.2.0", true, true}, VersionCase{"1.4.0.1", "1.4.0", false, true},
        VersionCase{"1.4.0.1", "1.4.0.2", true, true}, VersionCase{"2.0", "10.0", true, true},
        VersionCase{"2147483647.0", "2147483646.9", false, true},
        VersionCase{" 1.4.0 ", "1.3", false, true},
        // What cannot be read counts as up to date.
        VersionCase{"", "0.1", true, false}, VersionCase{"1", "0.1", true, false},
        VersionCase{"abc", "0.1", true, false}, VersionCase{"1.2.3.4.5", "0.1", true, false},
        VersionCase{"1..2", "0.1", true, false}, VersionCase{"1.2.", "0.1", true, false},
        VersionCase{"1.-2", "0.1", true, false}, VersionCase{"v1.2", "0.1", true, false},
        VersionCase{"1.2\n", "0.1", true, false}, VersionCase{"2147483648.0", "0.1", true, false},
        VersionCase{"99999999999999999999999.0", "0.1", true, false},
        VersionCase{"9.0", "build-7", true, false}));

TEST(GameStateSOTest, WithoutARequiredVersionEveryBuildIsUpToDate) {
  GameStateSO state;
  EXPECT_TRUE(state.CheckVersionIsUpToDate("0.0"));
  EXPECT_TRUE(state.CheckVersionIsUpToDate());
  state.serverRequiredVersion = "0.0.1";
  EXPECT_TRUE(state.CheckVersionIsUpToDate()) << GameStateSO::ApplicationVersion();
  // Failing here also shows that the build's own version is readable, since an unreadable one
  // would pass.
  state.serverRequiredVersion = "99999.0";
  EXPECT_FALSE(state.CheckVersionIsUpToDate()) << GameStateSO::ApplicationVersion();
}

TEST(GameStateSOTest, ResetStateClearsThePreloadButKeepsTheRun) {
  // Starts on Staging so that the return to Production is visible.
  GameStateSO state(game::ServerEnvEnum::Staging);
  EXPECT_EQ(state.CurrentServerEnv(), game::ServerEnvEnum::Staging);
  state.canRevive = true;
  state.isPreloaded = true;
  state.serverRequiredVersion = "1.0";
  state.tempServerUserModel = protocol::UserModel{};
  state.currentGameState = game::GameState::GameOver;
  state.currentStage = 7;

  state.ResetState();

  EXPECT_FALSE(state.canRevive);
  EXPECT_FALSE(state.isPreloaded);
  EXPECT_EQ(state.CurrentServerEnv(), game::ServerEnvEnum::Production);
  EXPECT_FALSE(state.serverRequiredVersion.has_value());
  EXPECT_FALSE(state.tempServerUserModel.has_value());
  EXPECT_EQ(state.currentGameState, game::GameState::GameOver);
  EXPECT_EQ(state.currentStage, 7);
}

}  // namespace
