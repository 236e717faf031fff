/*
 * Runs SQL over one connection held for the object's lifetime, turning open, exec and prepare
 * failures into exceptions.
 */
#include "tests/server/SqliteFile.h"

#include <stdexcept>

#include <sqlite3.h>

namespace server_test {

SqliteFile::SqliteFile(const std::filesystem::path& dataDir) {
  if (sqlite3_open((dataDir / "skyleap.db").c_str(), &db_) != SQLITE_OK) {
    throw std::runtime_error("cannot open the server's database");
  }
  // The server can hold a lock on the same file, so wait up to 5 seconds before giving up with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 5000);
}

SqliteFile::~SqliteFile() {
  sqlite3_close(db_);
}

void SqliteFile::Exec(const std::string& sql) {
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
  }
}

std::int64_t SqliteFile::Number(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
  }
  // No row or a failed step gives -1, while a NULL column reads as 0.
  const std::int64_t value =
      sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_finalize(statement);
  return value;
}

}  // namespace server_test
