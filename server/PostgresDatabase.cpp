/*
 * Runs each piece of work as one transaction on a pooled libpq connection, and starts it over when
 * another transaction got in its way. Run takes a connection, wraps the work in BEGIN and COMMIT,
 * and gives the connection back whether the work commits, fails or runs out of attempts. The
 * work's statements go through the connection's cache of prepared statements, and Check turns a
 * failed result into a DbError or into the RetryableError that Run catches. mutex_ guards the pool
 * and opened_; a taken connection belongs to its taker until it is given back.
 */
#include "server/PostgresDatabase.h"

#include <charconv>
#include <chrono>
#include <thread>
#include <unordered_map>

#include <libpq-fe.h>

namespace server {
namespace {

// Type ids of the whole-number columns (int8, int2, int4).
constexpr Oid INT8_OID = 20;
constexpr Oid INT2_OID = 21;
constexpr Oid INT4_OID = 23;

constexpr int MAX_ATTEMPTS = 20;

// A failure worth running the whole transaction again for: another transaction won a race.
struct RetryableError : DbError {
  using DbError::DbError;
};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

}  // namespace

class PostgresDatabase::Connection : public DbTransaction {
 public:
  explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // The message belongs to conn_, so it is copied before PQfinish. The destructor does not run
      // after a constructor that throws, so the handle has to be freed here.
      const std::string why = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw DbError("cannot connect to PostgreSQL: " + why);
    }
  }
  ~Connection() override { PQfinish(conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Exec(const char* sql) { Check(Result(PQexec(conn_, sql), PQclear), sql); }

  void RollBack() {
    try {
      Exec("ROLLBACK");
    } catch (const DbError&) {
      // The connection is gone; Heal makes it again before the next use.
    }
  }

  // A connection that broke (the server restarted) is made again before the next attempt.
  void Heal() {
    if (PQstatus(conn_) != CONNECTION_OK) {
      PQreset(conn_);
      // Prepared statements end with their session; a name kept from the old one would be unknown
      // to the server.
      statements_.clear();
    }
  }

  std::vector<DbRow> Query(std::string_view sql, const std::vector<DbValue>& params) override {
    const Result result = Run(sql, params);
    std::vector<DbRow> rows(static_cast<std::size_t>(PQntuples(result.get())));
    const int columns = PQnfields(result.get());
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      DbRow& row = rows[static_cast<std::size_t>(r)];
      for (int c = 0; c < columns; ++c) {
        // PQgetvalue gives an empty string for a null, so the two can only be told apart here.
        if (PQgetisnull(result.get(), r, c)) {
          row.cells.emplace_back(std::monostate{});
          continue;
        }
        const char* text = PQgetvalue(result.get(), r, c);
        const Oid type = PQftype(result.get(), c);
        if (type == INT8_OID || type == INT4_OID || type == INT2_OID) {
          std::int64_t number = 0;
          std::from_chars(text, text + PQgetlength(result.get(), r, c), number);
          row.cells.emplace_back(number);
        } else {
          row.cells.emplace_back(
              std::string(text, static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
        }
      }
    }
    return rows;
  }

  std::int64_t Execute(std::string_view sql, const std::vector<DbValue>& params) override {
    const Result result = Run(sql, params);
    std::int64_t changed = 0;
    const char* count = PQcmdTuples(result.get());
    // The count comes as text, and as empty text for a command that counts no rows, which leaves
    // `changed` at 0.
    std::from_chars(count, count + std::char_traits<char>::length(count), changed);
    return changed;
  }

 private:
  Result Run(std::string_view sql, const std::vector<DbValue>& params) {
    const std::string& name = Prepared(sql);
    // Owns the digits that `values` points to. It has its full size from the start, so no string
    // moves later; a pointer left null is sent as NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*number);
        values[i] = texts[i].c_str();
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        values[i] = text->c_str();
      }
    }
    Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()),
                                 values.data(), nullptr, nullptr, 0),
                  PQclear);
    Check(result, sql);
    return result;
  }

  const std::string& Prepared(std::string_view sql) {
    auto it = statements_.find(std::string(sql));
    if (it == statements_.end()) {
      // Names run s0, s1, s2. Entries leave the map only all together, in Heal, so its size is a
      // name not yet used in this session. A statement that fails to prepare is not entered.
      std::string name = "s" + std::to_string(statements_.size());
      Check(Result(PQprepare(conn_, name.c_str(), std::string(sql).c_str(), 0, nullptr), PQclear),
            sql);
      it = statements_.emplace(std::string(sql), std::move(name)).first;
    }
    return it->second;
  }

  void Check(const Result& result, std::string_view sql) {
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
      return;
    }
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    // An error without a state, such as a lost connection, gets an empty code and so becomes a
    // plain DbError, which Run does not retry.
    const std::string code = state != nullptr ? state : "";
    const std::string why = std::string(sql) + ": " + PQresultErrorMessage(result.get());
    // Serialization failure, deadlock, or a unique key taken by a concurrent transaction.
    if (code == "40001" || code == "40P01" || code == "23505") {
      throw RetryableError(why);
    }
    throw DbError(why);
  }

  PGconn* conn_;
  std::unordered_map<std::string, std::string> statements_;
};

PostgresDatabase::PostgresDatabase(const std::string& url, int poolSize)
    : url_(url), poolSize_(poolSize) {
  // One now, to fail at start-up when the database cannot be reached; the rest when needed.
  pool_.push_back(std::make_unique<Connection>(url_));
  opened_ = 1;
}

PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<PostgresDatabase::Connection> PostgresDatabase::Take() {
  std::unique_lock lock(mutex_);
  if (pool_.empty() && opened_ < poolSize_) {
    // The place is counted before the lock is released, so that callers arriving during the slow
    // connect cannot open more than poolSize_. A failed connect returns the place.
    ++opened_;
    lock.unlock();
    try {
      return std::make_unique<Connection>(url_);
    } catch (...) {
      const std::lock_guard relock(mutex_);
      --opened_;
      throw;
    }
  }
  available_.wait(lock, [this] { return !pool_.empty(); });
  std::unique_ptr<Connection> connection = std::move(pool_.back());
  pool_.pop_back();
  return connection;
}

void PostgresDatabase::GiveBack(std::unique_ptr<Connection> connection) {
  {
    const std::lock_guard lock(mutex_);
    pool_.push_back(std::move(connection));
  }
  available_.notify_one();
}

// The work may run up to MAX_ATTEMPTS times. A rollback undoes its SQL but not what it did to
// captured variables, so it should assign its results afresh rather than add to them.
void PostgresDatabase::Run(Mode mode, const std::function<void(DbTransaction&)>& work) {
  std::unique_ptr<Connection> connection = Take();
  for (int attempt = 1;; ++attempt) {
    try {
      connection->Heal();
      connection->Exec(mode == Mode::Write ? "BEGIN ISOLATION LEVEL SERIALIZABLE"
                                           : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
      work(*connection);
      connection->Exec("COMMIT");
      GiveBack(std::move(connection));
      return;
    } catch (const RetryableError&) {
      connection->RollBack();
      if (attempt == MAX_ATTEMPTS) {
        GiveBack(std::move(connection));
        throw DbError("a transaction lost the race " + std::to_string(MAX_ATTEMPTS) + " times");
      }
      // Waits 100 µs after the first attempt, 200 after the second and 1900 after the nineteenth,
      // about 19 ms in all, so that rivals drift apart.
      std::this_thread::sleep_for(std::chrono::microseconds(100 * attempt));
    } catch (...) {
      // Exceptions the work throws on purpose, such as an ApiError, also come this way: rolled
      // back, then passed on without another attempt.
      connection->RollBack();
      GiveBack(std::move(connection));
      throw;
    }
  }
}

}  // namespace server
