/*
 * Turns the command line into checked settings. Parse fills in the defaults, walks the arguments
 * from left to right and stops at the first bad one, with an error text and no options. An option
 * given twice keeps its last value. --help and --version only set a flag, so what follows them is
 * still checked.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <cstdlib>
#include <thread>

#include "server/PinSender.h"

namespace server {
namespace {

// Takes the whole text as a decimal number from lo to hi, and leaves `out` alone on failure.
// from_chars stops at the first character that does not fit, so "80x" is refused because `end` is
// not at the end of the text.
bool ParseInt(const std::string& text, int lo, int hi, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
    return false;
  }
  out = value;
  return true;
}

// "1.0.0": numbers separated by dots.
bool IsDottedVersion(const std::string& text) {
  // With empty parts ruled out here, the check for digits and dots is enough: "1" and "1.0.0"
  // pass, "1..0" and "1.0." do not.
  if (text.empty() || text.front() == '.' || text.back() == '.' ||
      text.find("..") != std::string::npos) {
    return false;
  }
  return text.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

std::filesystem::path ServerOptions::DefaultDataDir() {
  // A variable that is set but empty counts as not set.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "skyleap-server";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/skyleap-server";
}

std::string ServerOptions::Usage() {
  return "usage: skyleap-server [options]\n"
         "  --listen HOST:PORT        address to serve on (default 127.0.0.1:9002)\n"
         "  --data-dir DIR            SQLite file and server key (default " +
         DefaultDataDir().string() +
         ")\n"
         "  --database URL            postgresql://… instead of the SQLite file\n"
         "  --pin-sender console|exec:PROGRAM\n"
         "                            console prints PINs on standard output (default);\n"
         "                            exec runs PROGRAM NUMBER PIN\n"
         "  --min-version X.Y.Z       lowest game version accepted (default " SKYLEAP_VERSION
         ")\n"
         "  --threads N               serving threads (default: one per core)\n"
         "  --help                    this text\n"
         "  --version                 the server's version\n";
}

ServerOptions::Parsed ServerOptions::Parse(const std::vector<std::string>& args) {
  ServerOptions o;
  o.dataDir = DefaultDataDir();
  // hardware_concurrency may return 0 when the count is unknown; there are at least two threads by
  // default.
  o.threads = static_cast<int>(std::max(2U, std::thread::hardware_concurrency()));
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      o.help = true;
      continue;
    }
    if (arg == "--version") {
      o.version = true;
      continue;
    }
    const bool takesValue = arg == "--listen" || arg == "--data-dir" || arg == "--database" ||
                            arg == "--pin-sender" || arg == "--min-version" || arg == "--threads";
    if (!takesValue) {
      return {std::nullopt, "unknown option: " + arg};
    }
    if (i + 1 >= args.size()) {
      return {std::nullopt, arg + " needs a value"};
    }
    // Takes the next argument whatever it looks like: in "--listen --help" the value is "--help",
    // refused for having no colon.
    const std::string& value = args[++i];
    if (arg == "--listen") {
      // Splits at the last colon, so the host may hold colons itself: "::1:9002" gives "::1" and
      // 9002.
      const std::size_t colon = value.rfind(':');
      int port = 0;
      if (colon == std::string::npos || colon == 0 ||
          !ParseInt(value.substr(colon + 1), 0, 65535, port)) {
        return {std::nullopt, "--listen takes HOST:PORT, got " + value};
      }
      o.host = value.substr(0, colon);
      o.port = static_cast<std::uint16_t>(port);
    } else if (arg == "--data-dir") {
      if (value.empty()) {
        return {std::nullopt, "--data-dir needs a folder"};
      }
      o.dataDir = value;
    } else if (arg == "--database") {
      if (!value.starts_with("postgresql://") && !value.starts_with("postgres://")) {
        return {std::nullopt, "--database takes a postgresql:// address"};
      }
      o.database = value;
    } else if (arg == "--pin-sender") {
      // The sender is built only to test the spec and is dropped at once.
      if (PinSender::Make(value) == nullptr) {
        return {std::nullopt, "--pin-sender takes console or exec:PROGRAM, got " + value};
      }
      o.pinSender = value;
    } else if (arg == "--min-version") {
      if (!IsDottedVersion(value)) {
        return {std::nullopt, "--min-version takes a dotted version such as 1.0.0, got " + value};
      }
      o.minVersion = value;
    } else if (!ParseInt(value, 1, 1024, o.threads)) {
      // Only --threads gets this far; ParseInt has already stored a good value in o.threads.
      return {std::nullopt, "--threads takes a number from 1 to 1024, got " + value};
    }
  }
  return {o, ""};
}

}  // namespace server
