#pragma once

#include <string_view>

namespace protocol {

// Where the records' reading problems go. The game routes them to its own log and the server to
// its own; until a sink is set they go to stderr. Lines name keys and types, never values.
class ProtocolLog {
 public:
  using Sink = void (*)(std::string_view line);

  // Set once at start-up, before any record is read on another thread.
  static void SetSink(Sink sink);
  static void Warning(std::string_view line);
};

}  // namespace protocol
