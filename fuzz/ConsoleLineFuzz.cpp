// Any text as one line of an automation script: no crash, and the line is exactly one of a
// command, nothing, or an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "apps/skyleap/AutomationConsole.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const app::ParsedLine parsed = app::AutomationConsole::Parse(line);
  if (!parsed.ok() && parsed.command.has_value()) {
    std::abort();
  }
  // A command read is one of the table's, with its numbers inside their bounds.
  if (parsed.command && (parsed.command->name.empty() || parsed.command->number < 0 ||
                         !(parsed.command->seconds >= 0.0) ||
                         parsed.command->seconds > app::ConsoleCommand::MAX_SECONDS)) {
    std::abort();
  }
  return 0;
}
