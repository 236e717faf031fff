// Any text through the localization tables' CSV reader: no crash, and the grid keeps the shape
// its contract promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/ui/localization/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::CsvGrid grid = game::CSVReader::SplitCsvGrid(text);
  std::size_t lines = 1;
  for (const char c : text) {
    lines += c == '\n' ? 1 : 0;
  }
  for (const auto& column : grid) {
    // One row per line and one more, always empty.
    if (column.size() != lines + 1 || column.back().has_value()) {
      std::abort();
    }
  }
  (void)game::CSVReader::CollapseQuotePairs(text);
  return 0;
}
