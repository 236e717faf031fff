#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

// A statement parameter or a result cell: SQL NULL, a whole number or text.
using DbValue = std::variant<std::monostate, std::int64_t, std::string>;

struct DbRow {
  std::vector<DbValue> cells;

  // NULL reads as 0 and as "".
  std::int64_t Int(std::size_t column) const {
    const auto* v = std::get_if<std::int64_t>(&cells.at(column));
    return v != nullptr ? *v : 0;
  }
  std::string Text(std::size_t column) const {
    const auto* v = std::get_if<std::string>(&cells.at(column));
    return v != nullptr ? *v : std::string();
  }
};

// One transaction's statements. SQL is written once for both back-ends: parameters are $1, $2…
// and only portable forms are used (ON CONFLICT upserts, RETURNING).
class DbTransaction {
 public:
  virtual ~DbTransaction() = default;
  virtual std::vector<DbRow> Query(std::string_view sql, const std::vector<DbValue>& params) = 0;
  // Rows changed by an INSERT, UPDATE or DELETE.
  virtual std::int64_t Execute(std::string_view sql, const std::vector<DbValue>& params) = 0;
};

// The server's storage: every read and write runs in a transaction handed to Run. A back-end
// may run the work more than once (serialization failures, busy files), so the work keeps its
// effects to the transaction and to what it returns. A write is durable when Run returns.
class Database {
 public:
  enum class Mode { Read, Write };

  virtual ~Database() = default;
  virtual void Run(Mode mode, const std::function<void(DbTransaction&)>& work) = 0;
  // The back-end's name for the log and the benchmark: "sqlite" or "postgresql".
  virtual std::string_view Kind() const = 0;
  // Whether reads are answered on this machine without a round trip, quick enough to run on
  // the threads that serve connections.
  virtual bool LocalReads() const = 0;
};

// A storage failure that the request cannot recover from (disk, connection); the reply is a 500.
struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace server
