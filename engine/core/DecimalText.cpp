#include "engine/core/DecimalText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits with an optional fraction (at least one digit in all), then the optional exponent.
bool IsPlainNumber(std::string_view text, bool exponent) {
  std::size_t i = 0;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      ++digits;
    }
  }
  if (digits == 0) {
    return false;
  }
  if (i < text.size() && exponent && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      ++j;
    }
    const std::size_t first = j;
    while (j < text.size() && IsDigit(text[j])) {
      ++j;
    }
    // "1e" is the number 1 followed by an "e", as for std::from_chars: not wholly a number.
    if (j == first) {
      return false;
    }
    i = j;
  }
  return i == text.size();
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text, bool exponent) {
  const std::string_view magnitude = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  const bool named = !magnitude.empty() && (std::tolower(magnitude.front()) == 'i' ||
                                            std::tolower(magnitude.front()) == 'n');
  if (!named && !IsPlainNumber(magnitude, exponent)) {
    return std::nullopt;
  }
  // strtod reads the same grammar once the text is known to be plain (it would also take
  // spaces, '+' and hexadecimal); the game never changes the C locale's decimal point.
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  const bool outOfRange = errno == ERANGE && (std::isinf(value) || value == 0.0);
  if (end != copy.c_str() + copy.size() || outOfRange) {
    return std::nullopt;
  }
  return value;
}

double ShortestDecimal(float value) {
  if (!std::isfinite(value)) {
    return value;
  }
  char text[32];
  // Nine significant digits always read back as the same float.
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) {
      return std::strtod(text, nullptr);
    }
  }
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

}  // namespace engine
