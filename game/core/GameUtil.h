#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// Small shared helpers: the number format of gold and scores, stored-flag reading, random ids,
// durations, masked ids and Unix time. Main thread only: RandomString and ConvertToHMS share one
// text buffer so that only the returned text is allocated.
class GameUtil {
 public:
  // Date-time pattern of the data-sync menu, in the device culture's month names and AM/PM.
  static constexpr std::string_view DATETIME_STRING_FORMAT = "dd MMMM yyyy h:mm tt";

  // "#,##0.##" in the English culture: 1234567 -> "1,234,567", 2.5 -> "2.5", 0 -> "0".
  // Rounds half away from zero to two decimals; a value that rounds to zero prints "0".
  static std::string FormatDouble(double number);
  // "+" in front of positive numbers; negatives carry their own "-".
  static std::string FormatSign(double number);
  // True for "true" in any letter case and for "1"; false for everything else.
  static bool ToBool(std::string_view boolStr);
  // `length` characters of [a-zA-Z0-9], one draw of engine::Random::Range(0, 62) each.
  static std::string RandomString(int length);
  // The last `revealChars` characters (left-padded with "0" when the text is shorter), with "*"
  // in front up to seven characters. Counts UTF-8 code points; a negative count reveals nothing.
  static std::string MaskString(std::string_view str, int revealChars);
  // 3725 -> "01:02:05", or with isFullName "01 hour 02 minutes 05 seconds".
  static std::string ConvertToHMS(int seconds, bool isFullName);
  // numOfDays * 86400, wrapping like 32-bit arithmetic past 24855 days.
  static int ConvertDayToSeconds(int numOfDays);
  // Seconds since 1970-01-01 00:00:00 UTC, with fractions.
  static double CurrentUnixTime();
  // One int array per element of jsonArray. Elements that are not arrays give an empty row, and
  // values that are not numbers (or numeric texts) give 0; both are logged. Numbers are truncated
  // toward zero and clamped to the int range. A jsonArray that is not an array gives no rows.
  static std::vector<std::vector<int>> ConvertJSONTo2DIntArray(const nlohmann::json& jsonArray);
  // A switched-off logging hook: does nothing.
  static void DebugLog(std::string_view log);
};

}  // namespace game
