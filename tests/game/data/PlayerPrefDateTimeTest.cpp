/*
 * Checks that IsoDateTime writes an instant as local ISO text with its offset, reads that text
 * back to the same instant, and answers nullopt for text it refuses. Both tests set a time zone
 * first, because formatting and the reading of zoneless text depend on it. The tables use POSIX
 * zone strings, so the rules come from the string itself and not from a zone database.
 */
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "game/data/IsoDateTime.h"
#include "tests/engine/storage/ScopedEnv.h"
#include "tests/game/data/ScopedTimeZone.h"

namespace {

using namespace std::chrono_literals;
using game::IsoDateTime;
using Instant = IsoDateTime::Instant;
using Ticks = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;

// Adds a time of day to midnight UTC of the date. The cast is explicit because the system clock
// may count in units coarser than nanoseconds, and chrono does not convert to a coarser integer
// unit implicitly.
Instant Utc(int y, unsigned m, unsigned d, std::chrono::nanoseconds time) {
  return Instant(std::chrono::sys_days{std::chrono::year{y} / m / d}.time_since_epoch() +
                 std::chrono::duration_cast<Instant::duration>(time));
}

TEST(PlayerPrefDateTime, TheSaveStampIsLocalTimeWithSevenDigitsAndTheOffset) {
  // One tick is 100 ns, so Ticks(1234567) is 0.1234567 s, exactly the seven digits the stamp can
  // hold.
  const Instant winter = Utc(2026, 12, 22, 13h + 40min + 5s + Ticks(1234567));
  const Instant summer = Utc(2026, 7, 1, 12h);
  struct Case {
    const char* tz;
    Instant instant;
    const char* text;
  };
  // The sign in a POSIX zone string is the reverse of the ISO offset: CST-8 lies eight hours ahead
  // of UTC and prints +08:00. EST5EDT appears with both instants because its offset moves from
  // -05:00 in December to -04:00 in July.
  const std::vector<Case> cases = {
      {"UTC0", winter, "2026-12-22T13:40:05.1234567+00:00"},
      {"CST-8", winter, "2026-12-22T21:40:05.1234567+08:00"},
      {"EST5EDT", winter, "2026-12-22T08:40:05.1234567-05:00"},
      {"EST5EDT", summer, "2026-07-01T08:00:00.0000000-04:00"},
      {"IST-5:30", winter, "2026-12-22T19:10:05.1234567+05:30"},
      {"NST3:30", winter, "2026-12-22T10:10:05.1234567-03:30"},
      // An offset with seconds (old local mean time) is written at its whole minutes, the clock
      // shown to match, so the text still names the moment (found by fuzzing).
      {"LMT-9:14:20", winter, "2026-12-22T22:54:05.1234567+09:14"},
      {"LMT9:14:20", winter, "2026-12-22T04:26:05.1234567-09:14"},
      {"UTC0", Instant(-500ms), "1969-12-31T23:59:59.5000000+00:00"},
      {"UTC0", Utc(2026, 1, 1, 999999999ns), "2026-01-01T00:00:00.9999999+00:00"},
  };
  for (const Case& c : cases) {
    const testing_support::ScopedTimeZone zone(c.tz);
    // Digits below 100 ns are cut, not rounded: 999999999 ns prints .9999999 and does not carry
    // into the next second. Before 1970 the fraction still counts forward, so -500 ms is
    // 23:59:59.5.
    const std::string text = IsoDateTime::FormatLocal(c.instant);
    EXPECT_EQ(text, c.text) << c.tz;
    // The stamp reads back as the same moment, to its 100 ns.
    EXPECT_EQ(IsoDateTime::Parse(text, IsoDateTime::Unzoned::Utc),
              std::chrono::floor<Ticks>(c.instant))
        << text;
  }
}

// An offset in the text decides alone, so both columns agree there. Without one, local midnight at
// UTC+8 is 16:00 UTC of the day before, hence midnight - 8h. Year 9999 is expected to stop at
// Instant::max() instead of overflowing.
TEST(PlayerPrefDateTime, ReadsIsoDatesAndRefusesEverythingElse) {
  const testing_support::ScopedTimeZone zone("CST-8");
  struct Case {
    const char* text;
    std::optional<Instant> utc;    // read with no zone as UTC
    std::optional<Instant> local;  // read with no zone as local (UTC+8)
  };
  // A leap day, so the accepted rows also show that 29 February is read in 2024, while the same
  // day in 2023 is refused.
  const Instant midnight = Utc(2024, 2, 29, 0ns);
  const std::vector<Case> cases = {
      {"2024-02-29T00:00:00Z", midnight, midnight},
      {"2024-02-29T08:00:00+08:00", midnight, midnight},
      {"2024-02-29T08:00:00+0800", midnight, midnight},
      {"2024-02-29T08:00:00+08", midnight, midnight},
      {"2024-02-28T19:00:00-05:00", midnight, midnight},
      {"2024-02-29T00:00:00", midnight, midnight - 8h},
      {"2024-02-29 00:00", midnight, midnight - 8h},
      {"2024-02-29", midnight, midnight - 8h},
      {"2024-02-29T00:00:00.123456789Z", midnight + Ticks(1234567), midnight + Ticks(1234567)},
      {"2024-02-29T00:00:00.5Z", midnight + 500ms, midnight + 500ms},
      {"9999-12-31T23:59:59Z", Instant::max(), Instant::max()},
      {"2023-02-29T00:00:00Z", std::nullopt, std::nullopt},
      {"2024-13-01T00:00:00Z", std::nullopt, std::nullopt},
      {"2024-01-01T24:00:00Z", std::nullopt, std::nullopt},
      {"2024-01-01T00:60:00Z", std::nullopt, std::nullopt},
      {"2024-01-01T00:00:60Z", std::nullopt, std::nullopt},
      {"2024-01-01T00:00:00+15:00", std::nullopt, std::nullopt},
      {"2024-01-01T00:00:00.Z", std::nullopt, std::nullopt},
      {"2024-01-01T00:00:00z", std::nullopt, std::nullopt},
      {"2024-01-01T00:00:00Z ", std::nullopt, std::nullopt},
      {"0000-01-01T00:00:00Z", std::nullopt, std::nullopt},
      {"24-01-01", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"tomorrow", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsoDateTime::Parse(c.text, IsoDateTime::Unzoned::Utc), c.utc) << c.text;
    EXPECT_EQ(IsoDateTime::Parse(c.text, IsoDateTime::Unzoned::Local), c.local) << c.text;
  }
}

}  // namespace
