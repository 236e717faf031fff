#pragma once

#include <filesystem>
#include <fstream>

#include "game/ui/localization/CSVRow.h"

namespace game {

// Writes rows that CSVReader reads back: opens the file for writing in UTF-8 (no byte-order
// mark), replacing what it held; each row is one line ending in a line feed.
class CSVWriter {
 public:
  explicit CSVWriter(const std::filesystem::path& fileName);

  // False (logged) when the file could not be opened.
  bool IsOpen() const { return out_.is_open() && out_.good(); }

  // Joins the fields with ",". A field holding '"', ',' or a carriage return is written between
  // quotes with every '"' doubled; a line feed inside a field, which would split the row, is
  // written as the two characters "\n" that the game shows as a line break. The joined line
  // becomes row.LineText. False (logged) when it could not be written.
  bool WriteRow(CSVRow& row);

  // The text WriteRow writes for one field.
  static std::string EncodeField(const std::string& field);

 private:
  std::filesystem::path path_;
  std::ofstream out_;
};

}  // namespace game
