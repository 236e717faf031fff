#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace app {

// One line of an automation script, read: the command's name and the arguments it took. Lines
// hold one command each; blank lines and everything after a '#' hold nothing. Which commands
// there are, and how each reads its arguments, is the console's table (AutomationConsole).
struct ConsoleCommand {
  // The longest wait or hold a line may ask for: a million seconds, over eleven days of game
  // time, which keeps every count of frames exact.
  static constexpr double MAX_SECONDS = 1e6;
  // The most frames a step may ask for: as many as the longest wait runs headless.
  static constexpr long long MAX_FRAMES = 60'000'000;

  std::string_view name;
  long long number = 0;
  double seconds = 0.0;
  std::optional<engine::Vector2> point;
  std::string text;
  // The widget a type or select line names.
  std::string widget;
  bool on = false;
};

// A command, nothing (a blank or comment line), or what is wrong with the line.
struct ParsedLine {
  std::optional<ConsoleCommand> command;
  std::string error;
  bool ok() const { return error.empty(); }
};

// The words of a line after its command's name.
using ConsoleArguments = std::span<const std::string_view>;

// The words of a line, without its comment.
std::vector<std::string_view> ConsoleWords(std::string_view line);

// The readers of the arguments, all by one rule for numbers: plain decimals, digits with an
// optional fraction ("2", "0.25"), a '-' in front only where a value may be negative (pixels),
// never a '+', an exponent or any other form. Counts (frames, stages, buildings) are whole: no
// fraction. Seconds run from 0 to MAX_SECONDS.
bool ReadConsoleWholeNumber(std::string_view text, long long& out);
bool ReadConsoleSeconds(std::string_view text, double& out);
// An optional point "X Y" in screen pixels: all the arguments from `from` on, none or two.
bool ReadConsolePoint(ConsoleArguments args, std::size_t from, std::optional<engine::Vector2>& out);
// "0 to 1000000", for the messages of the commands that take seconds.
std::string ConsoleSecondsRange();

}  // namespace app
