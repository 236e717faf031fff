#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace server_test {

// The server's SQLite file opened beside the running server, to move its clock-bound rows
// into the past (expiry, cool-downs) and to count what it stored.
class SqliteFile {
 public:
  explicit SqliteFile(const std::filesystem::path& dataDir);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  void Exec(const std::string& sql);
  // The first column of the first row as a number.
  std::int64_t Number(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace server_test
