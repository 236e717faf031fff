/*
 * Splits a script line into words and turns those words into numbers, seconds and points. Each
 * number has its characters checked before std::from_chars converts it, which shuts out the wider
 * forms from_chars takes for a double, such as 1e3 or inf. A reader that answers false may already
 * have written its output, so the caller must not use it.
 */
#include "apps/skyleap/ConsoleCommand.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace app {
namespace {

bool Digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The console's one rule for a number: digits, optionally a '.' and more digits.
bool PlainDecimal(std::string_view text) {
  // Both sides of the dot need a digit, so "5." and ".5" fail; "1.2.3" fails because its second
  // part still holds a dot.
  const std::size_t dot = text.find('.');
  return dot == std::string_view::npos
             ? Digits(text)
             : Digits(text.substr(0, dot)) && Digits(text.substr(dot + 1));
}

bool Decimal(std::string_view text, bool negative, double& out) {
  const std::string_view magnitude =
      negative && !text.empty() && text.front() == '-' ? text.substr(1) : text;
  if (!PlainDecimal(magnitude)) {
    return false;
  }
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

// The words are views into the caller's text, which must outlive them. A '#' cuts even inside a
// word: "a#b c" gives only "a".
std::vector<std::string_view> ConsoleWords(std::string_view line) {
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
    line = line.substr(0, hash);
  }
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) != 0) {
      ++i;
    }
    std::size_t j = i;
    while (j < line.size() && std::isspace(static_cast<unsigned char>(line[j])) == 0) {
      ++j;
    }
    if (j > i) {
      words.push_back(line.substr(i, j - i));
    }
    i = j;
  }
  return words;
}

bool ReadConsoleWholeNumber(std::string_view text, long long& out) {
  if (!Digits(text)) {
    return false;
  }
  // Digits alone do not bound the value: a number too large for long long is refused here through
  // ec.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool ReadConsoleSeconds(std::string_view text, double& out) {
  return Decimal(text, false, out) && out <= ConsoleCommand::MAX_SECONDS;
}

bool ReadConsolePoint(ConsoleArguments args, std::size_t from,
                      std::optional<engine::Vector2>& out) {
  // No arguments left is a success that leaves out untouched, which sets an absent point apart
  // from a bad one.
  if (args.size() == from) {
    return true;
  }
  double x = 0.0;
  double y = 0.0;
  if (args.size() != from + 2 || !Decimal(args[from], true, x) ||
      !Decimal(args[from + 1], true, y)) {
    return false;
  }
  out = engine::Vector2{static_cast<float>(x), static_cast<float>(y)};
  return true;
}

std::string ConsoleSecondsRange() {
  return "0 to " + std::to_string(static_cast<long>(ConsoleCommand::MAX_SECONDS));
}

}  // namespace app
