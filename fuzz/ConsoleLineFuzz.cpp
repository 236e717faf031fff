// Any text as one line of an automation script: no crash, and the line is exactly one of a
// command, nothing, or an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "apps/skyleap/ConsoleCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const app::ParsedLine parsed = app::ParseConsoleLine(line);
  if (!parsed.ok() && parsed.command.has_value()) {
    std::abort();
  }
  return 0;
}
