#include "apps/skyleap/ConsoleCommand.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/levels/LevelCollectionSO.h"

namespace app {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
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

bool WholeNumber(std::string_view text, long long& out) {
  if (text.empty() || text.front() == '+' || text.front() == '-') {
    return false;
  }
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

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

// A length of game time a wait or a hold may take.
bool Seconds(std::string_view text, double& out) {
  return Decimal(text, out) && out >= 0.0 && out <= ConsoleCommand::MAX_SECONDS;
}

std::string MaxSecondsText() {
  return std::to_string(static_cast<long>(ConsoleCommand::MAX_SECONDS));
}

ParsedLine Fail(std::string message) {
  ParsedLine parsed;
  parsed.error = std::move(message);
  return parsed;
}

ParsedLine Done(ConsoleCommand command) {
  ParsedLine parsed;
  parsed.command = std::move(command);
  return parsed;
}

// Reads an optional "X Y" pair from words[from..].
bool Point(const std::vector<std::string_view>& words, std::size_t from, ConsoleCommand& command,
           std::string& error) {
  if (words.size() == from) {
    return true;
  }
  double x = 0.0;
  double y = 0.0;
  if (words.size() != from + 2 || !Decimal(words[from], x) || !Decimal(words[from + 1], y)) {
    error = "expected a point X Y in screen pixels";
    return false;
  }
  command.point = engine::Vector2{static_cast<float>(x), static_cast<float>(y)};
  return true;
}

}  // namespace

ParsedLine ParseConsoleLine(std::string_view line) {
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
    line = line.substr(0, hash);
  }
  const std::vector<std::string_view> words = Words(line);
  if (words.empty()) {
    return {};
  }
  const std::string_view verb = words[0];
  const std::size_t args = words.size() - 1;
  ConsoleCommand c;
  std::string error;
  auto noArguments = [&](ConsoleCommand::Kind kind) {
    if (args != 0) {
      return Fail(std::string(verb) + " takes no arguments");
    }
    c.kind = kind;
    return Done(c);
  };
  if (verb == "step") {
    c.kind = ConsoleCommand::Kind::Step;
    if (args != 1 || !WholeNumber(words[1], c.number)) {
      return Fail("step needs a whole number of frames");
    }
    return Done(c);
  }
  if (verb == "wait") {
    c.kind = ConsoleCommand::Kind::Wait;
    if (args != 1 || !Seconds(words[1], c.seconds)) {
      return Fail("wait needs seconds, 0 to " + MaxSecondsText());
    }
    return Done(c);
  }
  if (verb == "press" || verb == "release") {
    c.kind = verb == "press" ? ConsoleCommand::Kind::Press : ConsoleCommand::Kind::Release;
    if (!Point(words, 1, c, error)) {
      return Fail(std::string(verb) + ": " + error);
    }
    return Done(c);
  }
  if (verb == "hold") {
    c.kind = ConsoleCommand::Kind::Hold;
    if (args < 1 || !Seconds(words[1], c.seconds)) {
      return Fail("hold needs seconds, 0 to " + MaxSecondsText() + ", then an optional point X Y");
    }
    if (!Point(words, 2, c, error)) {
      return Fail("hold: " + error);
    }
    return Done(c);
  }
  if (verb == "click" && args > 1) {
    // Object names may hold spaces ("LevelItem 3"): the rest of the line is the name.
    c.kind = ConsoleCommand::Kind::Click;
    for (std::size_t i = 1; i < words.size(); ++i) {
      c.text += (i > 1 ? " " : "") + std::string(words[i]);
    }
    return Done(c);
  }
  if (verb == "click" || verb == "raise" || verb == "screenshot") {
    if (args != 1) {
      return Fail(std::string(verb) + " needs one " +
                  (verb == "screenshot" ? "file name" : "name"));
    }
    c.kind = verb == "click"   ? ConsoleCommand::Kind::Click
             : verb == "raise" ? ConsoleCommand::Kind::Raise
                               : ConsoleCommand::Kind::Screenshot;
    c.text = std::string(words[1]);
    return Done(c);
  }
  if (verb == "type") {
    c.kind = ConsoleCommand::Kind::Type;
    if (args < 1) {
      return Fail("type needs an input field's name, then the text");
    }
    c.name = std::string(words[1]);
    // The text is the rest of the line after one separating space, as typed.
    const std::size_t nameEnd =
        static_cast<std::size_t>(words[1].data() - line.data()) + words[1].size();
    std::string_view rest = line.substr(nameEnd);
    if (!rest.empty()) {
      rest.remove_prefix(1);
    }
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) {
      rest.remove_suffix(1);
    }
    c.text = std::string(rest);
    return Done(c);
  }
  if (verb == "select") {
    c.kind = ConsoleCommand::Kind::Select;
    if (args != 2 || !WholeNumber(words[2], c.number)) {
      return Fail("select needs a dropdown's name and an option index, 0 or more");
    }
    c.name = std::string(words[1]);
    return Done(c);
  }
  if (verb == "key") {
    c.kind = ConsoleCommand::Kind::Key;
    if (args != 1 || (words[1] != "escape" && words[1] != "left")) {
      return Fail("key needs escape or left");
    }
    c.text = std::string(words[1]);
    return Done(c);
  }
  if (verb == "stage" || verb == "jumpto") {
    c.kind = verb == "stage" ? ConsoleCommand::Kind::Stage : ConsoleCommand::Kind::JumpTo;
    if (args != 1 || !WholeNumber(words[1], c.number)) {
      return Fail(std::string(verb) + " needs a whole number, 0 or more");
    }
    if (c.kind == ConsoleCommand::Kind::Stage &&
        !game::LevelCollectionSO::IsStageInRange(c.number)) {
      return Fail("stage " + std::string(words[1]) + " is outside 0 to " +
                  std::to_string(game::LevelCollectionSO::MAX_STAGE));
    }
    return Done(c);
  }
  if (verb == "autoplay") {
    c.kind = ConsoleCommand::Kind::Autoplay;
    if (args != 1 || (words[1] != "on" && words[1] != "off")) {
      return Fail("autoplay needs on or off");
    }
    c.on = words[1] == "on";
    return Done(c);
  }
  if (verb == "state") {
    return noArguments(ConsoleCommand::Kind::State);
  }
  if (verb == "fall") {
    return noArguments(ConsoleCommand::Kind::Fall);
  }
  if (verb == "quit") {
    return noArguments(ConsoleCommand::Kind::Quit);
  }
  return Fail("unknown command " + std::string(verb));
}

}  // namespace app
