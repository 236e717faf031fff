/*
 * Turns numbers, durations, flags, masked text and JSON arrays into the forms the game shows or
 * stores. The functions keep no state between calls apart from one static string builder, which
 * RandomString and ConvertToHMS clear before use and return by copy. Odd input mostly gives a
 * defined fallback instead of an exception: out-of-range JSON numbers are clamped, and unusable
 * JSON elements are logged and read as 0 or as an empty row.
 */
#include "game/core/GameUtil.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {
namespace {

constexpr std::string_view CHARSET =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// RandomString passes 62 as a literal, so a change to CHARSET must change that call too; this
// assertion stops the build until someone looks.
static_assert(CHARSET.size() == 62);

constexpr int MASK_WIDTH = 7;

// The one builder shared by RandomString and ConvertToHMS; its capacity is kept between calls.
std::string& StringBuilder() {
  // The builder has no lock, so its users must not run on two threads at once, and neither may
  // call the other while its own text is half built.
  static std::string builder;
  return builder;
}

// Pads to at least two digits after the sign: 5 gives "05", -5 gives "-05" and 123 stays "123".
void AppendTwoDigits(std::string& out, long long value) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  if (value < 10) {
    out += '0';
  }
  out += std::to_string(value);
}

// The range is checked before the cast because converting an out-of-range double to int is
// undefined behaviour. Fractions are cut toward zero, so 12.9 gives 12 and -12.9 gives -12.
int ClampToInt(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double truncated = std::trunc(value);
  if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(truncated);
}

int ClampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The JSON reader's integer conversion: numbers, booleans and numeric texts; anything else is 0.
int JsonToInt(const nlohmann::json& value, bool& ok) {
  ok = true;
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
      return ClampToInt(static_cast<long long>(value.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned: {
      const std::uint64_t u = value.get<std::uint64_t>();
      // Compared while still unsigned: a huge value cast to a signed type first could turn
      // negative and slip past the limit.
      return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                 ? std::numeric_limits<int>::max()
                 : static_cast<int>(u);
    }
    case nlohmann::json::value_t::number_float:
      return ClampToInt(value.get<double>());
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      // from_chars does not skip leading whitespace, so the text is trimmed first. It must then be
      // consumed to the end: " 12.9 " gives 12, while "12px" fails and reads as 0.
      const auto first = text.find_first_not_of(" \t\r\n");
      const auto last = text.find_last_not_of(" \t\r\n");
      if (first != std::string::npos) {
        double parsed = 0.0;
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        const auto [ptr, ec] = std::from_chars(begin, end, parsed);
        if (ec == std::errc() && ptr == end) {
          return ClampToInt(parsed);
        }
      }
      break;
    }
    default:
      break;
  }
  ok = false;
  return 0;
}

}  // namespace

std::string GameUtil::FormatDouble(double number) {
  if (std::isnan(number)) {
    return "NaN";
  }
  if (std::isinf(number)) {
    return number > 0 ? "\u221E" : "-\u221E";
  }
  // %.2f gives the digits rounded to two decimals; the rest is grouping and trimming.
  char digits[400];
  // The buffer holds even the largest double, which has 309 integer digits, plus the point, two
  // decimals and the terminator. The sign is left out here and added below, once the rounded value
  // is known.
  const int written = std::snprintf(digits, sizeof digits, "%.2f", std::fabs(number));
  const std::string_view text(digits, static_cast<std::size_t>(std::max(written, 0)));
  const std::size_t point = text.find('.');
  const std::string_view integerPart = text.substr(0, point);
  std::string_view decimals =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  while (!decimals.empty() && decimals.back() == '0') {
    decimals.remove_suffix(1);
  }

  std::string out;
  out.reserve(integerPart.size() + integerPart.size() / 3 + decimals.size() + 2);
  // Tested on the rounded digits, so -0.001 becomes "0" and not "-0".
  const bool isZero =
      integerPart.find_first_not_of('0') == std::string_view::npos && decimals.empty();
  if (number < 0 && !isZero) {
    out += '-';
  }
  for (std::size_t i = 0; i < integerPart.size(); ++i) {
    // A comma goes in wherever the number of digits left is a multiple of three: 1234.5 prints as
    // "1,234.5".
    if (i > 0 && (integerPart.size() - i) % 3 == 0) {
      out += ',';
    }
    out += integerPart[i];
  }
  if (!decimals.empty()) {
    out += '.';
    out += decimals;
  }
  return out;
}

std::string GameUtil::FormatSign(double number) {
  std::string text = FormatDouble(number);
  // Negative numbers already carry their minus from FormatDouble; zero and NaN fail this test and
  // get no sign.
  if (number > 0) {
    text.insert(text.begin(), '+');
  }
  return text;
}

bool GameUtil::ToBool(std::string_view boolStr) {
  if (boolStr == "1") {
    return true;
  }
  constexpr std::string_view TRUE_TEXT = "true";
  // The four-iterator form also compares lengths, so "tru" and "true " are false. Only ASCII
  // letters are folded, whatever the locale.
  return std::equal(boolStr.begin(), boolStr.end(), TRUE_TEXT.begin(), TRUE_TEXT.end(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

std::string GameUtil::RandomString(int length) {
  std::string& builder = StringBuilder();
  builder.clear();
  for (int i = 0; i < length; ++i) {
    builder += CHARSET[static_cast<std::size_t>(engine::Random::Range(0, 62))];
  }
  return builder;
}

// Shows the last revealChars characters behind asterisks, padding short text with zeros. With 4
// revealed, "abcdef" gives "***cdef" and "ab" gives "***00ab". From 7 revealed characters on, no
// asterisks are added.
std::string GameUtil::MaskString(std::string_view str, int revealChars) {
  const int reveal = std::max(revealChars, 0);
  // Byte offsets of the code points, so a multi-byte character is never cut in half.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < str.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a character.
    if ((static_cast<unsigned char>(str[i]) & 0xC0) != 0x80) {
      starts.push_back(i);
    }
  }
  const int count = static_cast<int>(starts.size());
  std::string revealed;
  if (count < reveal) {
    revealed.assign(static_cast<std::size_t>(reveal - count), '0');
    revealed += str;
  } else {
    // With reveal 0 the index would be count, one past the end of starts, so that case takes the
    // end of the text instead.
    const std::size_t from =
        reveal == 0 ? str.size() : starts[static_cast<std::size_t>(count - reveal)];
    revealed = str.substr(from);
  }
  if (reveal >= MASK_WIDTH) {
    return revealed;
  }
  return std::string(static_cast<std::size_t>(MASK_WIDTH - reveal), '*') + revealed;
}

// Parts that are zero are left out, except the seconds. 45 gives "45s", 3725 gives "01:02:05" and
// 90061 gives "1d 01:01:01"; with full names, 65 gives "01 minute 05 seconds".
std::string GameUtil::ConvertToHMS(int seconds, bool isFullName) {
  std::string& builder = StringBuilder();
  builder.clear();
  // Division truncates toward zero, so a negative duration keeps its sign on every part.
  const long long total = seconds;
  const long long d = total / 86400;
  const long long h = (total % 86400) / 3600;
  const long long m = (total % 3600) / 60;
  const long long s = total % 60;

  if (d != 0) {
    builder += std::to_string(d);
    builder += isFullName ? (d > 1 ? " days " : " day ") : "d ";
  }
  if (h != 0) {
    AppendTwoDigits(builder, h);
    builder += isFullName ? (h > 1 ? " hours " : " hour ") : ":";
  }
  if (m != 0) {
    AppendTwoDigits(builder, m);
    builder += isFullName ? (m > 1 ? " minutes " : " minute ") : ":";
  }
  // Seconds are padded only when a larger part stands before them.
  if (builder.empty()) {
    builder += std::to_string(s);
  } else {
    AppendTwoDigits(builder, s);
  }
  if (isFullName) {
    builder += s > 1 ? " seconds" : " second";
  } else if (d == 0 && h == 0 && m == 0) {
    builder += 's';
  }
  return builder;
}

int GameUtil::ConvertDayToSeconds(int numOfDays) {
  // The product is formed in 64 bits and cut to its low 32, so large counts wrap without signed
  // overflow: 24855 days gives 2147472000, while 24856 gives -2147408896.
  const auto product = static_cast<std::uint32_t>(static_cast<std::int64_t>(numOfDays) * 86400);
  return static_cast<int>(product);
}

double GameUtil::CurrentUnixTime() {
  // system_clock counts from 1970-01-01 00:00:00 UTC (guaranteed since C++20).
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(sinceEpoch).count();
}

std::vector<std::vector<int>> GameUtil::ConvertJSONTo2DIntArray(const nlohmann::json& jsonArray) {
  std::vector<std::vector<int>> rows;
  if (!jsonArray.is_array()) {
    engine::Log::Warning(std::string("ConvertJSONTo2DIntArray: expected an array, found ") +
                         jsonArray.type_name());
    return rows;
  }
  rows.reserve(jsonArray.size());
  for (std::size_t i = 0; i < jsonArray.size(); ++i) {
    const nlohmann::json& element = jsonArray[i];
    // The row is added before its element is checked, so row i always matches element i:
    // [[1,"2"],5,[null]] gives {1,2}, {} and {0}, with two warnings.
    std::vector<int>& row = rows.emplace_back();
    if (!element.is_array()) {
      engine::Log::Warning("ConvertJSONTo2DIntArray: element " + std::to_string(i) +
                           " is not an array (" + element.type_name() + "), read as empty");
      continue;
    }
    row.reserve(element.size());
    for (std::size_t j = 0; j < element.size(); ++j) {
      bool ok = true;
      row.push_back(JsonToInt(element[j], ok));
      if (!ok) {
        engine::Log::Warning("ConvertJSONTo2DIntArray: [" + std::to_string(i) + "][" +
                             std::to_string(j) + "] is not a number (" + element[j].type_name() +
                             "), read as 0");
      }
    }
  }
  return rows;
}

void GameUtil::DebugLog(std::string_view /*log*/) {}

}  // namespace game
