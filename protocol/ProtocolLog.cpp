/*
 * Passes each line straight to one process-wide function pointer, which starts out as the stderr
 * writer.
 */
#include "protocol/ProtocolLog.h"

#include <cstdio>

namespace protocol {
namespace {

void ToStderr(ProtocolLog::Level level, std::string_view line) {
  std::fprintf(stderr, "%s: %.*s\n", level == ProtocolLog::Level::Error ? "error" : "warning",
               static_cast<int>(line.size()), line.data());
}

ProtocolLog::Sink sink = ToStderr;

}  // namespace

void ProtocolLog::SetSink(Sink newSink) {
  // Null brings back the stderr writer, so Warning and Error can call sink without a check.
  sink = newSink != nullptr ? newSink : ToStderr;
}

void ProtocolLog::Warning(std::string_view line) {
  sink(Level::Warning, line);
}

void ProtocolLog::Error(std::string_view line) {
  sink(Level::Error, line);
}

}  // namespace protocol
