#pragma once

#include <string_view>

namespace protocol {

// Where the JSON reader's problems go (records and authored files). The game routes them to its own
// log and the server to its own; until a sink is set they go to stderr. Lines name keys and types,
// never values.
class ProtocolLog {
 public:
  enum class Level { Warning, Error };
  using Sink = void (*)(Level level, std::string_view line);

  // Set once at start-up, before any record is read on another thread.
  static void SetSink(Sink sink);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
};

}  // namespace protocol
