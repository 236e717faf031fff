#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Vector2.h"

namespace app {

// One line of an automation script, read. Lines hold one command each; blank lines and
// everything after a '#' are ignored.
//   step N              run N frames
//   wait S              run S seconds of game time (whole frames, at least S)
//   press [X Y]         put a finger down (screen pixels, origin bottom-left; default: a point
//   release [X Y]       of the play field no UI element covers) / lift it
//   hold S [X Y]        press, hold S seconds, release
//   click NAME          press and release on the visible UI element of that object name
//   type NAME TEXT      set the text of the visible input field NAME as typing would (TEXT is
//                       the rest of the line after one space, spaces kept)
//   select NAME INDEX   choose option INDEX (0-based) of the visible dropdown NAME
//   key escape|left     a key goes down
//   raise NAME          raise the payload-less channel of that role
//   state               print the state as one JSON line
//   screenshot FILE     save the frame as a PNG
//   stage N             make stage N (0-based) current and lay it out, as a level button does
//   jumpto K            the bot jumps onto building K
//   fall                the bot jumps into the gap after the current roof
//   autoplay on|off     the bot plays on by itself, or stops
//   quit                end the run
struct ConsoleCommand {
  // The longest wait or hold a line may ask for: a million seconds, over eleven days of game
  // time, which keeps every count of frames exact.
  static constexpr double MAX_SECONDS = 1e6;

  enum class Kind {
    Step,
    Wait,
    Press,
    Release,
    Hold,
    Click,
    Type,
    Select,
    Key,
    Raise,
    State,
    Screenshot,
    Stage,
    JumpTo,
    Fall,
    Autoplay,
    Quit,
  };
  Kind kind = Kind::Step;
  long long number = 0;
  double seconds = 0.0;
  std::optional<engine::Vector2> point;
  std::string text;
  // The widget a type or select line names.
  std::string name;
  bool on = false;
};

// A command, nothing (a blank or comment line), or what is wrong with the line.
struct ParsedLine {
  std::optional<ConsoleCommand> command;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads one line. Numbers must be plain decimals: frames and stages whole and not negative,
// seconds finite and not negative, pixels finite.
ParsedLine ParseConsoleLine(std::string_view line);

}  // namespace app
