#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Cells of a CSV text indexed [column][row]. There are as many columns as the longest line has
// fields and one row more than the text has lines (the last row is always empty); a cell past
// the end of its line's fields is absent.
using CsvGrid = std::vector<std::vector<std::optional<std::string>>>;

// Reads the localization tables' CSV dialect. A field never spans lines. At each position of a
// line the first of these makes the field, and one comma after it is taken along:
//   1. an empty field when the next character is a comma, carriage return or line feed;
//   2. a quoted field: '"', one or more characters that are not '"' or are the pair "", and a
//      closing '"' (the longest such run that is followed by a '"'); the field is the text
//      between the quotes, pairs still doubled;
//   3. otherwise everything up to the next comma, carriage return or line feed.
// So a comma at the very end of a line adds no field, a carriage return at the end of a line
// adds an empty one, and an empty line has none. A quoted empty field ("" up to a comma, a line
// break or the end) is an empty field.
class CSVReader {
 public:
  // Splits at line feeds and every line into fields; in each cell every "" becomes '"'.
  static CsvGrid SplitCsvGrid(std::string_view csvText);
  // The fields of one line, in order, with pairs of double quotes left as they are.
  static std::vector<std::string> SplitCsvLine(std::string_view line);
  // Every pair "" of text replaced by one '"', scanning from the left.
  static std::string CollapseQuotePairs(std::string_view text);
};

}  // namespace game
