#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/levels/LevelCollectionSO.h"
#include "tests/scenario/ScenarioGame.h"

namespace scenario {
namespace {

// A stage must fall to the bot within this many runs.
constexpr int MAX_ATTEMPTS = 3;
// Game time a run may take before the sweep gives up on it.
constexpr int SECONDS_PER_RUN = 60;

std::string Describe(const ScenarioGame::Sweep& sweep) {
  std::ostringstream text;
  for (const auto& [stage, runs] : sweep.attempts) {
    text << " stage " << stage << ": " << runs;
  }
  return text.str();
}

struct StageRange {
  int first;
  int last;
  std::uint32_t seed;
};

void PrintTo(const StageRange& range, std::ostream* out) {
  *out << "stages " << range.first << " to " << range.last << ", seed " << range.seed;
}

class AuthoredStages : public ::testing::TestWithParam<StageRange> {};

// Every authored stage, in slices that run side by side, each played on from its first stage.
TEST_P(AuthoredStages, TheBotBeatsEachWithinThreeRuns) {
  const StageRange range = GetParam();
  ScenarioGame game(range.seed);
  ASSERT_TRUE(game.opened());
  const int stages = range.last - range.first + 1;
  const auto sweep =
      game.PlayStages(range.first, range.last, MAX_ATTEMPTS,
                      stages * MAX_ATTEMPTS * SECONDS_PER_RUN * ScenarioGame::FRAMES_PER_SECOND);
  EXPECT_TRUE(sweep.finished) << "runs per stage:" << Describe(sweep);
  for (const auto& [stage, runs] : sweep.attempts) {
    EXPECT_LE(runs, MAX_ATTEMPTS) << "stage " << stage;
  }
}

// Stages 0 to 68 are authored (23 levels of three stages each); 69 replays the last one.
INSTANTIATE_TEST_SUITE_P(Slices, AuthoredStages,
                         ::testing::Values(StageRange{0, 11, 11}, StageRange{12, 23, 12},
                                           StageRange{24, 35, 13}, StageRange{36, 47, 14},
                                           StageRange{48, 57, 15}, StageRange{58, 68, 16}),
                         [](const ::testing::TestParamInfo<StageRange>& info) {
                           return "Stages" + std::to_string(info.param.first) + "to" +
                                  std::to_string(info.param.last);
                         });

class InfinityStage : public ::testing::TestWithParam<int> {};

// Infinity stages grow with the stage: 20 buildings at 70, 30 at 100, 163 at 500, with movers of
// both kinds.
TEST_P(InfinityStage, TheBotBeatsItWithinThreeRuns) {
  const int stage = GetParam();
  ScenarioGame game(static_cast<std::uint32_t>(stage));
  ASSERT_TRUE(game.opened());
  const int buildings = (stage - 10) / 3;
  const auto sweep = game.PlayStages(
      stage, stage, MAX_ATTEMPTS,
      MAX_ATTEMPTS * (SECONDS_PER_RUN + buildings * 2) * ScenarioGame::FRAMES_PER_SECOND);
  EXPECT_TRUE(sweep.finished) << "runs:" << Describe(sweep);
  EXPECT_LE(sweep.attempts.at(stage), MAX_ATTEMPTS);
}

INSTANTIATE_TEST_SUITE_P(Stages, InfinityStage, ::testing::Values(70, 100, 500));

}  // namespace
}  // namespace scenario
