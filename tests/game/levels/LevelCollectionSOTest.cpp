/*
 * Checks how a level collection expands its links into a flat list of stages, and how it answers
 * stage numbers outside that list. Lookups fall back to the nearest end of the list, whereas the
 * static CheckStage only judges a number against a fixed range and logs what it refuses.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"
#include "tests/game/levels/LevelTestWorld.h"

namespace {

using game::Country;
using game::LevelCollectionSO;

TEST(LevelCollectionSO, LinksExpandToOneEntryPerStage) {
  engine::Random::Seed(7);
  levels_test::LevelTestWorld world;
  world.AddPlainThemes();
  world.collection.Init();
  game::LevelSO& a = world.Level("A", {Country::China, Country::US});
  game::LevelSO& b = world.Level("B", {Country::US});
  LevelCollectionSO levels;
  // The links expand to a, a, a, b, b: the middle one has no level and adds nothing, so 3 + 2 = 5
  // entries remain.
  levels.levelSOLinks = {{3, &a}, {0, nullptr}, {2, &b}};
  // The capture has to exist before Init, which logs the skipped link.
  engine::LogCapture log;
  levels.Init();

  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level link without a level skipped: 1"));
  EXPECT_EQ(levels.levelSOs.size(), 5u);
  EXPECT_EQ(a.country, Country::China);  // initialised: first country and a theme
  EXPECT_NE(a.currentCountryThemeSO, nullptr);
  // Stages 0 to 2 give a, and 3 and 4 give b; later stages repeat the last level, and a negative
  // one falls back to the first.
  const std::pair<int, const game::LevelSO*> cases[] = {{0, &a}, {1, &a}, {2, &a},    {3, &b},
                                                        {4, &b}, {5, &b}, {4000, &b}, {-1, &a}};
  for (const auto& [stage, expected] : cases) {
    EXPECT_EQ(levels.GetCurrentLevelSO(stage), expected) << stage;
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Stage out of range: -1"));
}

TEST(LevelCollectionSO, EmptyCollectionHasNoLevel) {
  LevelCollectionSO levels;
  levels.Init();
  // With no entries there is no end to fall back to, so callers must expect null.
  EXPECT_EQ(levels.GetCurrentLevelSO(0), nullptr);
  EXPECT_EQ(levels.GetCurrentLevelSO(-3), nullptr);
}

TEST(LevelCollectionSO, CheckStageRefusesStagesOutsideTheRange) {
  // Stages are passed as 64-bit values, so a number too large for 32 bits is refused instead of
  // wrapping into the range. MAX_STAGE itself is still allowed.
  const std::pair<std::int64_t, bool> cases[] = {
      {0, true},
      {69, true},
      {LevelCollectionSO::MAX_STAGE, true},
      {-1, false},
      {LevelCollectionSO::MAX_STAGE + 1, false},
      {std::numeric_limits<std::int32_t>::max(), false},
      {std::numeric_limits<std::int64_t>::min(), false},
      {std::numeric_limits<std::int64_t>::max(), false},
  };
  for (const auto& [stage, valid] : cases) {
    engine::LogCapture log;
    EXPECT_EQ(LevelCollectionSO::CheckStage(stage, "record"), valid) << stage;
    // The log must be empty exactly when the stage is valid: a refusal is reported, an accepted
    // stage is silent.
    EXPECT_EQ(log.lines().empty(), valid) << stage;
  }
  engine::LogCapture log;
  LevelCollectionSO::CheckStage(100001, "unlocked_stage");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Stage out of range: 100001, allowed 0 to 100000 (unlocked_stage)"));
}

}  // namespace
