/*
 * Pins down the CSV dialect of the text tables: how a line splits into fields, how lines form a
 * grid, and how the writer quotes so that the reader returns the same text. The grid is indexed by
 * column first and then by row, and a cell that a short line does not reach is nullopt, not an
 * empty string. Splitting a line keeps doubled quotes while building the grid collapses them, so
 * the two steps are tested separately. The csv-spectrum files and a round trip through the writer
 * then cover the whole path.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/ui/localization/CSVReader.h"
#include "game/ui/localization/CSVRow.h"
#include "game/ui/localization/CSVWriter.h"
#include "tests/engine/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;
using game::CsvGrid;
using game::CSVReader;
using Fields = std::vector<std::string>;

struct LineCase {
  const char* line;
  Fields fields;
};

TEST(CSVReader, SplitsALineTheWayTheTablesAreWritten) {
  // A comma ends the field before it, so "a,," gives "a" and one empty field, with nothing after
  // the last comma. Outside quotes a carriage return adds an empty field where it stands, as in
  // "a\rb"; inside quotes it is ordinary text.
  const std::vector<LineCase> cases = {
      {"a,b,c", {"a", "b", "c"}},
      {"", {}},
      {"a,", {"a"}},  // a comma at the end adds no field
      {"a,,", {"a", ""}},
      {",", {""}},
      {",a", {"", "a"}},
      {"a\r", {"a", ""}},  // a carriage return at the end adds one
      {"a,b\r", {"a", "b", ""}},
      {"a,\r", {"a", ""}},
      {"a\rb", {"a", "", "b"}},
      {" padded , kept ", {" padded ", " kept "}},
      {"\"x,y\",z", {"x,y", "z"}},
      {"\"say \"\"hi\"\"\",z", {"say \"\"hi\"\"", "z"}},  // pairs stay doubled here
      {"\"a\"b,c", {"a", "b", "c"}},                      // text after the closing quote
      {"\"a\"\"", {"a", "\""}},         // the run gives back its last pair to close
      {"\"x\"\"\",y", {"x\"\"", "y"}},  // a pair, then the closing quote
      {"\"abc", {"\"abc"}},             // never closed: an unquoted field
      {"\"\",x", {"", "x"}},            // a quoted empty field
      {"\"\"", {""}},
      {"a,\"\"\r", {"a", "", ""}},
      {"\"\"abc", {"\"\"abc"}},
      {"\"in\rside\"", {"in\rside"}},
      {"鍵,值,\"逗，號\"", {"鍵", "值", "逗，號"}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.fields) << "line: " << c.line;
  }
}

TEST(CSVReader, GridHasALastEmptyRowAndAbsentCellsPastShortLines) {
  // The lines have 2, 3, 1 and 0 fields. The longest sets the number of columns, and the shorter
  // ones leave absent cells, such as grid[1][2] beside "k2".
  const CsvGrid grid = CSVReader::SplitCsvGrid("Key,Text\nk1,\"a \"\"b\"\"\",extra\nk2\n");
  ASSERT_EQ(grid.size(), 3u);  // the longest line has three fields
  for (const auto& column : grid) {
    ASSERT_EQ(column.size(), 5u);  // four lines (the last one empty) and one more
  }
  EXPECT_EQ(grid[0][0], "Key");
  EXPECT_EQ(grid[1][1], "a \"b\"") << "pairs of quotes become one in the grid";
  EXPECT_EQ(grid[2][1], "extra");
  EXPECT_EQ(grid[0][2], "k2");
  EXPECT_EQ(grid[1][2], std::nullopt);
  EXPECT_EQ(grid[2][0], std::nullopt);
  EXPECT_EQ(grid[0][3], std::nullopt);
  EXPECT_EQ(grid[0][4], std::nullopt);

  EXPECT_TRUE(CSVReader::SplitCsvGrid("").empty()) << "no fields, no columns";
  // Five quotes are two pairs and one left over: each pair becomes one quote and the odd one
  // stays, which makes three.
  EXPECT_EQ(CSVReader::CollapseQuotePairs("\"\"\"\"\""), "\"\"\"");
}

// csv-spectrum: every applicable case gives the rows its JSON lists, keyed by the header.
TEST(CSVReader, ReadsTheCsvSpectrumCases) {
  const fs::path root = fs::path(SKYLEAP_TESTDATA_DIR) / "csv-spectrum";
  if (!fs::exists(root)) {
    GTEST_SKIP() << "no csv-spectrum at " << root;
  }
  // Not here: newlines*, quotes_and_newlines (a table field never spans lines), and
  // location_coordinates, whose expected row disagrees with its own CSV (another phone number).
  const std::vector<std::string> names = {"comma_in_quotes", "empty", "empty_crlf",
                                          "escaped_quotes",  "json",  "simple",
                                          "simple_crlf",     "utf8"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string csv = testing_support::ReadAll(root / "csvs" / (name + ".csv"));
    const nlohmann::json expected =
        nlohmann::json::parse(testing_support::ReadAll(root / "json" / (name + ".json")));
    ASSERT_TRUE(expected.is_array());

    const CsvGrid grid = CSVReader::SplitCsvGrid(csv);
    ASSERT_FALSE(grid.empty());
    const std::size_t rows = grid[0].size();
    // Counted apart from row, because skipped lines have no JSON object. The ASSERT_LT below keeps
    // the index in range, and the comparison after the loop catches rows that never came.
    std::size_t dataRow = 0;
    for (std::size_t row = 1; row < rows; ++row) {
      // Absent means that the line has no fields at all; a first field that is empty but quoted is
      // present and is compared.
      if (!grid[0][row]) {
        continue;  // an empty line, the end of the text
      }
      ASSERT_LT(dataRow, expected.size());
      const nlohmann::json& object = expected[dataRow++];
      for (std::size_t column = 0; column < grid.size(); ++column) {
        const std::string header = grid[column][0].value_or("");
        const std::string cell = grid[column][row].value_or("");
        // A header line "a,b\r" yields a third, empty field. That column has no name to look up,
        // and at() would throw for a missing key.
        if (header.empty()) {
          EXPECT_EQ(cell, "") << "only a line's closing carriage return adds a column";
          continue;
        }
        EXPECT_EQ(cell, object.at(header).get<std::string>()) << header;
      }
    }
    EXPECT_EQ(dataRow, expected.size());
  }
}

TEST(CSVWriter, RowsComeBackThroughTheReader) {
  testing_support::TempDir dir;
  const fs::path file = dir / "table.csv";
  // No row ends in an empty field, because the reader makes none after a closing comma. For the
  // quotes row, the text say "hi" is written with its quotes doubled inside an outer pair;
  // splitting removes the outer pair and the grid halves the doubled ones.
  std::vector<game::CSVRow> rows = {
      {"Key", "Text"},
      {"plain", "Hello there"},
      {"comma", "one, two"},
      {"quotes", "say \"hi\""},
      {"leading quote", "\"quoted"},
      {"only quote", "\""},
      {"pair", "\"\""},
      {"both", "\",\""},
      {"carriage", "a\rb"},
      {"middle empty", "", "third"},
      {"spaces", "  around  "},
      {"中文", "你好，世界"},
      {"backslash n", "two\\nlines"},
  };
  {
    // The block ends the writer's life, so its output is finished before the file is read back.
    game::CSVWriter writer(file);
    ASSERT_TRUE(writer.IsOpen());
    // The reference is not const because WriteRow also leaves the written line in the row's
    // LineText, which is checked below.
    for (game::CSVRow& row : rows) {
      EXPECT_TRUE(writer.WriteRow(row));
    }
  }
  EXPECT_EQ(rows[2].LineText, "comma,\"one, two\"");
  EXPECT_EQ(rows[3].LineText, "quotes,\"say \"\"hi\"\"\"");
  EXPECT_EQ(rows[1].LineText, "plain,Hello there");

  const CsvGrid grid = CSVReader::SplitCsvGrid(testing_support::ReadAll(file));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      // The placeholder tells an absent cell from an empty one; with "" as the fallback, the empty
      // middle field would pass even if the reader had lost it.
      EXPECT_EQ(grid[column][row].value_or("<absent>"), rows[row][column])
          << "row " << row << " column " << column;
    }
  }
}

TEST(CSVWriter, ALineFeedInAFieldBecomesTheTablesLineBreakInsteadOfANewRow) {
  testing_support::TempDir dir;
  game::CSVRow row{"multi", "first\nsecond"};
  {
    game::CSVWriter writer(dir / "t.csv");
    ASSERT_TRUE(writer.WriteRow(row));
  }
  // The expected text holds a backslash and the letter n, two characters. The one real line feed
  // in the file is the one that ends the row.
  EXPECT_EQ(row.LineText, "multi,first\\nsecond");
  EXPECT_EQ(testing_support::ReadAll(dir / "t.csv"), "multi,first\\nsecond\n");
}

TEST(CSVWriter, ReportsAFileItCannotOpen) {
  testing_support::TempDir dir;
  // The parent folder does not exist and the writer does not create it, so opening fails and
  // WriteRow has to return false.
  game::CSVWriter writer(dir / "missing-folder" / "t.csv");
  EXPECT_FALSE(writer.IsOpen());
  game::CSVRow row{"a"};
  EXPECT_FALSE(writer.WriteRow(row));
}

}  // namespace
