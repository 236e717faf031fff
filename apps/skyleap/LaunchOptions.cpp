/*
 * Turns the command line, and then one environment variable, into either a set of options or an
 * error message. ParseLaunchOptions walks the arguments in order and stops at the first bad one;
 * ApplyServerEnvironment fills a gap in its result, so it has to run afterwards. The small parsers
 * accept a text only as a whole and otherwise answer false, leaving the wording of the error to
 * their caller.
 */
#include "apps/skyleap/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace app {
namespace {

// from_chars skips no blanks and takes no '+', and the end check refuses leftovers, so "12x"
// fails. A value outside the range of Int fails too: 4294967296 does not fit the 32-bit seed.
template <class Int>
bool ParseInt(const std::string& text, Int& out) {
  if (text.empty()) {
    return false;
  }
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// "WxH" with both sides between 1 and 16384 pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
  // The split is at the first 'x': "x1920" has an empty width and "1x2x3" leaves "2x3" as the
  // height, so both are refused.
  const auto x = text.find('x');
  if (x == std::string::npos) {
    return false;
  }
  int w = 0;
  int h = 0;
  if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) {
    return false;
  }
  if (w < 1 || h < 1 || w > 16384 || h > 16384) {
    return false;
  }
  // Written only once both sides have passed, so a refused text leaves the caller's size as it
  // was.
  width = w;
  height = h;
  return true;
}

// Seconds from 0 to 3600, written as a plain decimal number.
bool ParseSeconds(const std::string& text, float& out) {
  float seconds = 0.0f;
  if (text.empty() || text.front() == '+' || text.front() == '-') {
    return false;
  }
  const char* end = text.data() + text.size();
  // The fixed format stops at an exponent, so "1e3" leaves "e3" over and fails. The words inf and
  // nan still convert, and nan would slip past the comparison with 3600, hence isfinite.
  auto [ptr, ec] = std::from_chars(text.data(), end, seconds, std::chars_format::fixed);
  if (ec != std::errc() || ptr != end || !std::isfinite(seconds) || seconds > 3600.0f) {
    return false;
  }
  out = seconds;
  return true;
}

}  // namespace

// The option names and the seed's range are plain text, tied to ParseLaunchOptions only by hand:
// an option added there needs its line here.
std::string UsageText() {
  return "usage: skyleap [options]\n"
         "  --help            show this help and exit\n"
         "  --version         print the game's version and exit\n"
         "  --headless        run without a window (fixed 1/60 s frames)\n"
         "  --seed N          fix the random generator (0..4294967295)\n"
         "  --screen WxH      screen size in pixels for the headless run (default 1080x1920)\n"
         "  --data-dir DIR    where preferences and the token are kept\n"
         "  --frames N        headless: stop after N frames\n"
         "  --ads MODE        video ads: ready (default), never, fail or skip\n"
         "  --ads-delay S     seconds a headless video plays (default 0.5)\n"
         "  --script FILE|-   run the automation console's commands from FILE or standard input\n"
         "  --autoplay        the bot plays: it starts runs, jumps, and moves on or restarts\n"
         "  --server URL      the game server's base address, e.g. http://127.0.0.1:9002\n"
         "                    (or SKYLEAP_SERVER; none: play offline)\n";
}

bool IsServerAddress(const std::string& text) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (text.starts_with(scheme)) {
      // Everything after the scheme counts as the host here, port and path included, so a space,
      // tab or line break anywhere in it refuses the address.
      const std::string host = text.substr(scheme.size());
      return !host.empty() && host.front() != '/' &&
             host.find_first_of(" \t\r\n") == std::string::npos;
    }
  }
  return false;
}

void ApplyServerEnvironment(ParseResult& parsed, const char* environmentValue) {
  // A server given as an option wins, a failed parse keeps its own error, and an empty variable
  // counts as unset.
  if (!parsed.options || !parsed.options->server.empty() || environmentValue == nullptr ||
      *environmentValue == '\0') {
    return;
  }
  if (!IsServerAddress(environmentValue)) {
    // Dropping the options makes the whole result a failure, in the same shape ParseLaunchOptions
    // returns for a bad argument.
    parsed.options.reset();
    parsed.error = "SKYLEAP_SERVER needs an http:// or https:// address";
    return;
  }
  parsed.options->server = environmentValue;
}

ParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. Whatever follows is taken: in "--frames --headless" the value is
    // "--headless", which then fails as a number.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // Only a flag is set and the walk goes on, so a bad argument after --help still gives an
    // error.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--seed") {
      std::uint32_t seed = 0;
      if (!value(v) || !ParseInt(v, seed)) {
        return {std::nullopt, "--seed needs a whole number from 0 to 4294967295"};
      }
      o.seed = seed;
    } else if (arg == "--screen") {
      if (!value(v) || !ParseScreen(v, o.screenWidth, o.screenHeight)) {
        return {std::nullopt, "--screen needs WIDTHxHEIGHT, each from 1 to 16384"};
      }
    } else if (arg == "--data-dir") {
      if (!value(v) || v.empty()) {
        return {std::nullopt, "--data-dir needs a folder"};
      }
      o.dataDir = v;
    } else if (arg == "--frames") {
      // A refused negative number may already stand in o.frames, but o is discarded with the error
      // return.
      if (!value(v) || !ParseInt(v, o.frames) || o.frames < 0) {
        return {std::nullopt, "--frames needs a whole number of 0 or more"};
      }
    } else if (arg == "--ads") {
      const auto outcome = value(v) ? engine::ParseAdOutcome(v) : std::nullopt;
      if (!outcome) {
        return {std::nullopt, "--ads needs ready, never, fail or skip"};
      }
      o.ads = *outcome;
    } else if (arg == "--ads-delay") {
      if (!value(v) || !ParseSeconds(v, o.adsDelay)) {
        return {std::nullopt, "--ads-delay needs seconds from 0 to 3600"};
      }
    } else if (arg == "--script") {
      if (!value(v) || v.empty()) {
        return {std::nullopt, "--script needs a file, or - for standard input"};
      }
      o.script = v;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--server") {
      if (!value(v) || !IsServerAddress(v)) {
        return {std::nullopt, "--server needs an http:// or https:// address"};
      }
      o.server = v;
    } else {
      return {std::nullopt, "unknown option: " + arg};
    }
  }
  return {o, {}};
}

}  // namespace app
