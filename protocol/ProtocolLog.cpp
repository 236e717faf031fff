#include "protocol/ProtocolLog.h"

#include <cstdio>

namespace protocol {
namespace {

void ToStderr(std::string_view line) {
  std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(line.size()), line.data());
}

ProtocolLog::Sink sink = ToStderr;

}  // namespace

void ProtocolLog::SetSink(Sink newSink) {
  sink = newSink != nullptr ? newSink : ToStderr;
}

void ProtocolLog::Warning(std::string_view line) {
  sink(line);
}

}  // namespace protocol
