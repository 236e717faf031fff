/*
 * Pins the results of GameUtil's text, random, time and JSON helpers to literal values. Most tests
 * walk a local table and stream the input into the failure message, so a failing row names itself.
 * The random test depends on the engine's shared sequence and reseeds it to replay the same draws.
 * The JSON test holds a LogCapture, because a bad shape is reported in the log and not by an
 * exception.
 */
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameUtil.h"
#include "game/data/Epoch.h"

namespace {

using game::GameUtil;

TEST(GameUtil, FormatDoubleUsesEnglishGroupingAndAtMostTwoDecimals) {
  const struct {
    double number;
    const char* text;
  } cases[] = {
      {1234567, "1,234,567"},
      {0, "0"},
      {2.5, "2.5"},
      {999, "999"},
      {1000, "1,000"},
      {-1500, "-1,500"},
      {-0.0, "0"},
      {-0.001, "0"},
      {12.345678, "12.35"},
      {0.1, "0.1"},
      {1.999, "2"},
      {100000, "100,000"},
      {2147483648.0, "2,147,483,648"},
      {1e15, "1,000,000,000,000,000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameUtil::FormatDouble(c.number), c.text) << c.number;
  }
}

// Zero carries no sign, a negative number keeps its own minus, and the digits are grouped as in
// FormatDouble.
TEST(GameUtil, FormatSignPutsPlusOnPositivesOnly) {
  EXPECT_EQ(GameUtil::FormatSign(0), "0");
  EXPECT_EQ(GameUtil::FormatSign(-1500), "-1,500");
  EXPECT_EQ(GameUtil::FormatSign(2500), "+2,500");
  EXPECT_EQ(GameUtil::FormatSign(0.5), "+0.5");
}

TEST(GameUtil, ToBoolAcceptsTrueInAnyCaseAndOne) {
  for (const char* yes : {"True", "TRUE", "true", "tRuE", "1"}) {
    EXPECT_TRUE(GameUtil::ToBool(yes)) << yes;
  }
  // Near misses stay false: the text is neither trimmed nor matched by prefix, and a number other
  // than 1 does not count as true.
  for (const char* no : {"0", "yes", "", "2", " true", "true ", "11", "truee", "tru"}) {
    EXPECT_FALSE(GameUtil::ToBool(no)) << no;
  }
}

TEST(GameUtil, RandomStringDrawsOneCharsetIndexPerCharacter) {
  const std::string a = GameUtil::RandomString(16);
  ASSERT_EQ(a.size(), 16u);
  // The cast is needed because isalnum is undefined for a negative char value.
  for (char c : a) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << a;
  }
  // A zero or negative length gives an empty text instead of an error.
  EXPECT_EQ(GameUtil::RandomString(0), "");
  EXPECT_EQ(GameUtil::RandomString(-3), "");

  // Each character is the charset entry at the drawn index, in draw order.
  const std::string charset = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Seeding with the same number before both runs gives both the same draws. RandomString must
  // therefore make exactly one Range(0, 62) call per character; an extra draw would shift the rest
  // of the text. The upper bound is exclusive: the charset has 26 + 26 + 10 = 62 entries, so the
  // last index is 61, the '9'.
  engine::Random::Seed(42);
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    expected += charset[static_cast<std::size_t>(engine::Random::Range(0, 62))];
  }
  engine::Random::Seed(42);
  const std::string drawn = GameUtil::RandomString(200);
  EXPECT_EQ(drawn, expected);
  EXPECT_NE(drawn.find('9'), std::string::npos);  // the last index can come up
  EXPECT_NE(drawn.find('a'), std::string::npos);
}

// The tail is first padded with zeros to the reveal count, then asterisks fill up to seven
// characters: "12" with 4 becomes "0012", then "***0012". With 9 the padded tail is already longer
// than seven, so no asterisk is added. A reveal of zero or less shows nothing of the text. The
// last row counts characters, not bytes: two of its three 3-byte UTF-8 characters stay whole.
TEST(GameUtil, MaskStringRevealsTheTailBehindAsterisks) {
  const struct {
    const char* str;
    int reveal;
    const char* masked;
  } cases[] = {
      {"123456789", 4, "***6789"},
      {"12", 4, "***0012"},
      {"", 4, "***0000"},
      {"123456789", 7, "3456789"},
      {"12", 9, "000000012"},
      {"abc", 0, "*******"},
      {"abc", -2, "*******"},
      {"65-81234567", 4, "***4567"},
      {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 2, "*****\xE6\x96\x87\xE5\xAD\x97"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameUtil::MaskString(c.str, c.reveal), c.masked) << c.str << " " << c.reveal;
  }
}

// Days, hours and minutes that are zero are left out, but seconds are always written: 86405 is
// 86400 + 5 and gives "1d 05". For the same reason 3600 is hour 01 and second 00, the same text as
// 60. In the word form 0 and 1 both take the singular.
TEST(GameUtil, ConvertToHMSShortAndWordForms) {
  const struct {
    int seconds;
    bool isFullName;
    const char* text;
  } cases[] = {
      {5, false, "5s"},
      {65, false, "01:05"},
      {3725, false, "01:02:05"},
      {3600, false, "01:00"},
      {90061, false, "1d 01:01:01"},
      {86405, false, "1d 05"},
      {0, false, "0s"},
      {60, false, "01:00"},
      {3725, true, "01 hour 02 minutes 05 seconds"},
      {1, true, "1 second"},
      {0, true, "0 second"},
      {172800, true, "2 days 00 second"},
      {90061, true, "1 day 01 hour 01 minute 01 second"},
      {7322, true, "02 hours 02 minutes 02 seconds"},
      {-5, false, "-5s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameUtil::ConvertToHMS(c.seconds, c.isFullName), c.text)
        << c.seconds << (c.isFullName ? " words" : " short");
  }
  // The shared builder starts empty on every call, whatever ran before.
  GameUtil::RandomString(40);
  EXPECT_EQ(GameUtil::ConvertToHMS(5, false), "5s");
  EXPECT_EQ(GameUtil::RandomString(3).size(), 3u);
}

TEST(GameUtil, ConvertDayToSeconds) {
  EXPECT_EQ(GameUtil::ConvertDayToSeconds(1), 86400);
  EXPECT_EQ(GameUtil::ConvertDayToSeconds(0), 0);
  // 24855 days is the largest count whose seconds fit in 32 bits. One day more is 2147558400, and
  // less 2^32 that is -2147408896.
  EXPECT_EQ(GameUtil::ConvertDayToSeconds(24855), 2147472000);
  EXPECT_EQ(GameUtil::ConvertDayToSeconds(-2), -172800);
  EXPECT_EQ(GameUtil::ConvertDayToSeconds(24856), -2147408896);  // wraps, no overflow trap
}

TEST(GameUtil, EpochAndUnixTimeAgree) {
  // The whole-second epoch is read first. In the other order a second could begin between the two
  // reads and leave the epoch ahead of the finer clock.
  const std::int64_t epoch = game::Epoch::Current();
  const double unix = GameUtil::CurrentUnixTime();
  EXPECT_LE(static_cast<double>(epoch), unix);
  EXPECT_LT(unix - static_cast<double>(epoch), 1.0);
  EXPECT_GT(epoch, 1'600'000'000);  // a plausible present: seconds, not milliseconds
  EXPECT_LT(epoch, 10'000'000'000);
}

TEST(GameUtil, ConvertJSONTo2DIntArrayReadsRowsAndSurvivesBadShapes) {
  using Rows = std::vector<std::vector<int>>;
  EXPECT_EQ(GameUtil::ConvertJSONTo2DIntArray(nlohmann::json::parse("[[1,2,3],[],[-4]]")),
            (Rows{{1, 2, 3}, {}, {-4}}));
  EXPECT_EQ(GameUtil::ConvertJSONTo2DIntArray(nlohmann::json::parse("[]")), Rows{});

  // Conversions of the JSON reader: truncation toward zero, clamping, numeric texts, booleans.
  EXPECT_EQ(
      GameUtil::ConvertJSONTo2DIntArray(nlohmann::json::parse(
          R"([[2.9, -2.9, 1e30, -1e30, 9999999999, 18446744073709551615, "12", " 7 ", true]])")),
      (Rows{{2, -2, 2147483647, -2147483648, 2147483647, 2147483647, 12, 7, 1}}));

  engine::LogCapture log;
  EXPECT_EQ(GameUtil::ConvertJSONTo2DIntArray(
                nlohmann::json::parse(R"([[1, "x", null, {"a":1}, [2]], 5, {"b":[1]}, [3]])")),
            (Rows{{1, 0, 0, 0, 0}, {}, {}, {3}}));
  // Row 0 gives four warnings, for the text, the null, the object and the nested array, and the
  // two rows that are not arrays give one each. Bad elements become 0 and bad rows become empty,
  // so later columns and rows keep their index.
  EXPECT_EQ(log.lines().size(), 6u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "element 1 is not an array"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[0][1] is not a number"));

  // Cleared so that the count below covers only the next two calls, whose root is an object and a
  // null.
  log.Clear();
  EXPECT_EQ(GameUtil::ConvertJSONTo2DIntArray(nlohmann::json::parse(R"({"rows":[[1]]})")), Rows{});
  EXPECT_EQ(GameUtil::ConvertJSONTo2DIntArray(nlohmann::json()), Rows{});
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST(GameUtil, DateTimeFormatConstant) {
  EXPECT_EQ(GameUtil::DATETIME_STRING_FORMAT, "dd MMMM yyyy h:mm tt");
}

}  // namespace
