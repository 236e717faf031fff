#include "game/ui/localization/CSVReader.h"

#include <algorithm>
#include <optional>

namespace game {
namespace {

constexpr char QUOTE = '"';

bool IsFieldEnd(char c) {
  return c == ',' || c == '\r' || c == '\n';
}

// Where the quoted field that opens at `open` closes, or none when no quoted field starts there.
// The content is a run of units (a character other than '"', or the pair ""), taken greedily;
// when the run is not followed by a '"', it is shortened back to just before its last pair, whose
// first quote then closes the field. At least one unit is needed.
std::optional<std::size_t> QuotedFieldClose(std::string_view line, std::size_t open) {
  std::size_t i = open + 1;
  std::optional<std::size_t> lastPairAfterContent;
  while (i < line.size()) {
    if (line[i] != QUOTE) {
      ++i;
    } else if (i + 1 < line.size() && line[i + 1] == QUOTE) {
      if (i > open + 1) {
        lastPairAfterContent = i;
      }
      i += 2;
    } else {
      break;
    }
  }
  if (i < line.size() && i > open + 1) {
    return i;
  }
  return lastPairAfterContent;
}

}  // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  const auto takeComma = [&] {
    if (pos < line.size() && line[pos] == ',') {
      ++pos;
    }
  };
  while (pos < line.size()) {
    const char c = line[pos];
    if (IsFieldEnd(c)) {
      // A comma is the separator after the empty field; a line break stays, and the scan moves
      // on by one character all the same.
      fields.emplace_back();
      ++pos;
      continue;
    }
    if (c == QUOTE) {
      if (pos + 1 < line.size() && line[pos + 1] == QUOTE &&
          (pos + 2 == line.size() || IsFieldEnd(line[pos + 2]))) {
        fields.emplace_back();
        pos += 2;
        takeComma();
        continue;
      }
      if (const std::optional<std::size_t> close = QuotedFieldClose(line, pos)) {
        fields.emplace_back(line.substr(pos + 1, *close - pos - 1));
        pos = *close + 1;
        takeComma();
        continue;
      }
    }
    const std::size_t end = std::min(line.find_first_of(",\r\n", pos), line.size());
    fields.emplace_back(line.substr(pos, end - pos));
    pos = end;
    takeComma();
  }
  return fields;
}

std::string CSVReader::CollapseQuotePairs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == QUOTE && i + 1 < text.size() && text[i + 1] == QUOTE) {
      ++i;
    }
  }
  return out;
}

CsvGrid CSVReader::SplitCsvGrid(std::string_view csvText) {
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = csvText.find('\n', start);
    lines.push_back(SplitCsvLine(csvText.substr(
        start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }

  std::size_t columns = 0;
  for (const auto& fields : lines) {
    columns = std::max(columns, fields.size());
  }
  CsvGrid grid(columns, std::vector<std::optional<std::string>>(lines.size() + 1));
  for (std::size_t row = 0; row < lines.size(); ++row) {
    for (std::size_t column = 0; column < lines[row].size(); ++column) {
      grid[column][row] = CollapseQuotePairs(lines[row][column]);
    }
  }
  return grid;
}

}  // namespace game
