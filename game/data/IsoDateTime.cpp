/*
 * Turns moments into local ISO 8601 text and such text back into moments. Parsing runs in two
 * stages: ReadFields walks the text with a Cursor and checks syntax and ranges, then Parse places
 * the resulting Fields on the time line, by calendar arithmetic when an offset is known or UTC is
 * assumed, by mktime otherwise. Fractions travel as Ticks of 100 ns in both directions. Both
 * public methods call tzset before they use the device's zone, so a changed TZ takes effect.
 */
#include "game/data/IsoDateTime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace game {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Reads a text from left to right. The Peek methods leave the position alone and Take moves it
// only on a match, so alternatives can be tried in turn; Number may stop midway, so a failure
// there has to end the parse.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool Take(char c) {
    if (!Peek(c)) {
      return false;
    }
    ++pos_;
    return true;
  }
  bool PeekDigit() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }
  // Exactly `count` digits.
  bool Number(int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
      if (!PeekDigit()) {
        return false;
      }
      out = out * 10 + (text_[pos_++] - '0');
    }
    return true;
  }
  // One or more digits as 100 ns ticks: the first seven count, the rest are dropped.
  bool Fraction(std::int64_t& ticks) {
    if (!PeekDigit()) {
      return false;
    }
    ticks = 0;
    int digits = 0;
    while (PeekDigit()) {
      if (digits < 7) {
        ticks = ticks * 10 + (text_[pos_] - '0');
        ++digits;
      }
      ++pos_;
    }
    // Pads short fractions to seven digits: ".5" gives 5, then six multiplications by ten make
    // 5000000 ticks, half a second.
    for (; digits < 7; ++digits) {
      ticks *= 10;
    }
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::int64_t ticks = 0;
  // None means the text named no zone, which differs from the 0 of "Z" or "+00:00": the caller's
  // Unzoned then decides.
  std::optional<int> offsetMinutes;
};

std::optional<Fields> ReadFields(std::string_view text) {
  Cursor in(text);
  Fields f;
  if (!in.Number(4, f.year) || !in.Take('-') || !in.Number(2, f.month) || !in.Take('-') ||
      !in.Number(2, f.day)) {
    return std::nullopt;
  }
  if (in.Take('T') || in.Take(' ')) {
    if (!in.Number(2, f.hour) || !in.Take(':') || !in.Number(2, f.minute)) {
      return std::nullopt;
    }
    if (in.Take(':')) {
      if (!in.Number(2, f.second)) {
        return std::nullopt;
      }
      if ((in.Take('.') || in.Take(',')) && !in.Fraction(f.ticks)) {
        return std::nullopt;
      }
    }
    if (in.Take('Z')) {
      f.offsetMinutes = 0;
    } else if (in.Peek('+') || in.Peek('-')) {
      // Minutes are optional and share the sign of the hours: "-0330" gives -(3 * 60 + 30) = -210.
      int sign = 1;
      if (in.Take('-')) {
        sign = -1;
      } else {
        in.Take('+');
      }
      int hours = 0;
      int minutes = 0;
      if (!in.Number(2, hours)) {
        return std::nullopt;
      }
      if (in.Take(':')) {
        if (!in.Number(2, minutes)) {
          return std::nullopt;
        }
      } else if (in.PeekDigit() && !in.Number(2, minutes)) {
        return std::nullopt;
      }
      if (hours > 14 || minutes > 59) {
        return std::nullopt;
      }
      f.offsetMinutes = sign * (hours * 60 + minutes);
    }
  }
  // Leftover characters refuse the whole text, so "2026-12-22Z" fails: a zone is read only after a
  // time.
  if (!in.AtEnd()) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(f.year),
                                         std::chrono::month(static_cast<unsigned>(f.month)),
                                         std::chrono::day(static_cast<unsigned>(f.day))};
  // ok() knows month lengths and leap years, so 2026-02-30 is refused here. A leap second written
  // as 60 is refused too.
  if (f.year < 1 || !date.ok() || f.hour > 23 || f.minute > 59 || f.second > 59) {
    return std::nullopt;
  }
  return f;
}

}  // namespace

std::string IsoDateTime::FormatLocal(Instant instant) {
  const auto sinceEpoch = std::chrono::duration_cast<Ticks>(instant.time_since_epoch());
  // floor, not a truncating cast, keeps the fraction at 0 or above before 1970: -0.5 s becomes
  // second -1 plus 5000000 ticks.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  const auto fraction = (sinceEpoch - seconds).count();
  const std::time_t whole = static_cast<std::time_t>(seconds.count());
  // localtime_r alone may keep a time zone read earlier; tzset picks up the current TZ.
  ::tzset();
  std::tm local{};
  if (::localtime_r(&whole, &local) == nullptr) {
    ::gmtime_r(&whole, &local);
    local.tm_gmtoff = 0;
  }
  const long offsetMinutes = local.tm_gmtoff / 60;
  if (local.tm_gmtoff % 60 != 0) {
    // An offset with seconds (local mean time before standard zones) cannot be written: the
    // clock is shown at the whole minutes of the offset, so the text still names this moment.
    const std::time_t shifted = whole + static_cast<std::time_t>(offsetMinutes) * 60;
    ::gmtime_r(&shifted, &local);
  }
  // The sign is written apart from the digits: -210 minutes becomes "-", 210 / 60 = 3 and 210 % 60
  // = 30, so "-03:30".
  const long absOffset = std::labs(offsetMinutes);
  // Room for the widest values the fields can hold, so nothing is ever cut.
  char text[128];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<long long>(fraction), offsetMinutes < 0 ? '-' : '+',
                absOffset / 60, absOffset % 60);
  return text;
}

std::optional<IsoDateTime::Instant> IsoDateTime::Parse(std::string_view text, Unzoned unzoned) {
  const std::optional<Fields> f = ReadFields(text);
  if (!f) {
    return std::nullopt;
  }
  std::chrono::sys_seconds whole;
  if (f->offsetMinutes || unzoned == Unzoned::Utc) {
    const std::chrono::sys_days day{std::chrono::year_month_day{
        std::chrono::year(f->year), std::chrono::month(static_cast<unsigned>(f->month)),
        std::chrono::day(static_cast<unsigned>(f->day))}};
    // Local clock minus offset is UTC: 21:40 at +08:00 gives 13:40.
    whole = day + std::chrono::hours(f->hour) + std::chrono::minutes(f->minute) +
            std::chrono::seconds(f->second) - std::chrono::minutes(f->offsetMinutes.value_or(0));
  } else {
    std::tm local{};
    local.tm_year = f->year - 1900;
    local.tm_mon = f->month - 1;
    local.tm_mday = f->day;
    local.tm_hour = f->hour;
    local.tm_min = f->minute;
    local.tm_sec = f->second;
    // Lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    // mktime answers -1 both for failure and for one second before 1970; tm_wday tells them apart.
    local.tm_wday = -1;
    ::tzset();
    const std::time_t t = ::mktime(&local);
    if (t == static_cast<std::time_t>(-1) && local.tm_wday == -1) {
      return std::nullopt;
    }
    whole = std::chrono::sys_seconds(std::chrono::seconds(t));
  }
  // The clock's nanoseconds span only the years 1678 to 2262; "9999-12-31" means never.
  constexpr std::int64_t LIMIT =
      std::chrono::duration_cast<std::chrono::seconds>(Instant::duration::max()).count() - 1;
  // The range is checked in whole seconds, before the cast to the clock's finer unit could
  // overflow. LIMIT stops a second short of the maximum, which leaves room for the fraction added
  // below.
  const std::int64_t count = whole.time_since_epoch().count();
  if (count > LIMIT) {
    return Instant::max();
  }
  if (count < -LIMIT) {
    return Instant::min();
  }
  return std::chrono::time_point_cast<Instant::duration>(whole) +
         std::chrono::duration_cast<Instant::duration>(Ticks(f->ticks));
}

}  // namespace game
