// Any text through the ISO 8601 reader: no crash, and a moment it reads formats as text that
// reads back as the same moment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/data/IsoDateTime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone with a half-hour offset and summer time exercises the offset arithmetic.
  ::setenv("TZ", "Australia/Adelaide", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using game::IsoDateTime;
  for (const IsoDateTime::Unzoned unzoned :
       {IsoDateTime::Unzoned::Local, IsoDateTime::Unzoned::Utc}) {
    const std::optional<IsoDateTime::Instant> instant = IsoDateTime::Parse(text, unzoned);
    if (!instant) {
      continue;
    }
    const std::string formatted = IsoDateTime::FormatLocal(*instant);
    // Moments whose local year has not four digits (before 0000, after 9999) cannot be
    // written in this form at all.
    if (formatted.size() < 5 || formatted[4] != '-' || formatted[0] == '-') {
      continue;
    }
    const std::optional<IsoDateTime::Instant> again =
        IsoDateTime::Parse(formatted, IsoDateTime::Unzoned::Utc);
    if (!again || *again != *instant) {
      std::abort();
    }
  }
  return 0;
}
