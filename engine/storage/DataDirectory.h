#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the game keeps what it saves on this device: preferences and the access token.
class DataDirectory {
 public:
  // $XDG_DATA_HOME/skyleap, or ~/.local/share/skyleap when XDG_DATA_HOME is unset or relative.
  // Empty when neither that variable nor a home directory is known.
  static std::filesystem::path Default();

  // Creates `dir` (and missing parents) private to the user, mode 0700; a folder that already
  // exists keeps its mode. Returns false, with a log line, when it cannot be made.
  static bool Ensure(const std::filesystem::path& dir);

  // The folder to use: `requested` when given, the default otherwise; created if missing.
  // Nothing (with a log line) when no usable folder exists.
  static std::optional<std::filesystem::path> Prepare(const std::filesystem::path& requested);
};

}  // namespace engine
