#include "apps/skyleap/ConsoleCommand.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

bool Decimal(std::string_view text, double& out) {
  if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string_view::npos) {
    return false;
  }
  const std::string copy(text);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(out) &&
         std::isdigit(static_cast<unsigned char>(copy.back())) != 0;
}

}  // namespace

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
  if (text.empty() || text.front() == '+' || text.front() == '-') {
    return false;
  }
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool ReadConsoleSeconds(std::string_view text, double& out) {
  return Decimal(text, out) && out >= 0.0 && out <= ConsoleCommand::MAX_SECONDS;
}

bool ReadConsolePoint(ConsoleArguments args, std::size_t from,
                      std::optional<engine::Vector2>& out) {
  if (args.size() == from) {
    return true;
  }
  double x = 0.0;
  double y = 0.0;
  if (args.size() != from + 2 || !Decimal(args[from], x) || !Decimal(args[from + 1], y)) {
    return false;
  }
  out = engine::Vector2{static_cast<float>(x), static_cast<float>(y)};
  return true;
}

std::string ConsoleSecondsRange() {
  return "0 to " + std::to_string(static_cast<long>(ConsoleCommand::MAX_SECONDS));
}

}  // namespace app
