#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Dates and times as ISO 8601 text: the local stamp of a saved user record and the token expiry
// the server sends. The device's time zone is the one TZ names at the time of the call.
class IsoDateTime {
 public:
  using Instant = std::chrono::system_clock::time_point;

  // How to place a text that carries neither "Z" nor a UTC offset.
  enum class Unzoned { Local, Utc };

  // The moment in the device's time zone, with seven fraction digits (truncated) and the UTC
  // offset: "2026-12-22T21:40:05.1234567+08:00".
  static std::string FormatLocal(Instant instant);

  // Reads "YYYY-MM-DD", optionally followed by 'T' or ' ' and "hh:mm", ":ss" and a fraction of
  // any length (kept to 100 ns), then optionally "Z" or an offset "+hh:mm", "+hhmm" or "+hh"
  // (or '-'). None for any other text and for dates or times that do not exist.
  static std::optional<Instant> Parse(std::string_view text, Unzoned unzoned);
};

}  // namespace game
