/*
 * Turns rows of fields into CSV lines and writes them to a file that is opened once, at
 * construction, and flushed after each row.
 */
#include "game/ui/localization/CSVWriter.h"

#include "engine/core/Log.h"

namespace game {

CSVWriter::CSVWriter(const std::filesystem::path& fileName)
    : path_(fileName), out_(fileName, std::ios::binary | std::ios::trunc) {
  if (!out_.is_open()) {
    engine::Log::Error("Unable to open " + path_.string() + " for writing");
  }
}

std::string CSVWriter::EncodeField(const std::string& field) {
  std::string text;
  text.reserve(field.size());
  for (const char c : field) {
    if (c == '\n') {
      text += "\\n";
    } else {
      text += c;
    }
  }
  // Tested after line feeds are escaped, so a field whose only special character is a line feed
  // stays unquoted, while a"b becomes "a""b".
  if (text.find_first_of("\",\r") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') {
      quoted += '"';
    }
  }
  quoted += '"';
  return quoted;
}

bool CSVWriter::WriteRow(CSVRow& row) {
  std::string line;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) {
      line += ',';
    }
    line += EncodeField(row[i]);
  }
  // Set before the file is checked, so the caller has the joined line even when the write fails.
  row.LineText = line;
  if (!out_.is_open()) {
    engine::Log::Error("Unable to write a row to " + path_.string() + ": the file is not open");
    return false;
  }
  out_ << line << '\n';
  out_.flush();
  if (!out_.good()) {
    engine::Log::Error("Unable to write a row to " + path_.string());
    return false;
  }
  return true;
}

}  // namespace game
