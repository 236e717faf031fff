/*
 * Keeps the data in one SQLite file, with one thread for writes, a pool of connections for reads
 * and one thread for checkpoints. Run queues a write as a Job and blocks until the writer thread
 * has committed it together with the others then waiting; a read runs in the caller's own thread.
 * queueMutex_ guards the queue and stopping_, readersMutex_ the spare readers. Once the threads
 * run, writer_ belongs to the writer thread and checkpointer_ to the checkpoint thread.
 */
#include "server/SqliteDatabase.h"

#include <chrono>
#include <exception>
#include <future>
#include <mutex>
#include <unordered_map>

#include <sqlite3.h>

namespace server {

// One connection with its prepared statements, kept by SQL text.
class SqliteDatabase::Connection : public DbTransaction {
 public:
  explicit Connection(const std::filesystem::path& file) {
    // Before SQLite's first use: no global lock around every allocation for its memory
    // statistics, and no locks inside connections that one thread at a time uses. Refused
    // harmlessly when SQLite is already in use.
    static std::once_flag configured;
    std::call_once(configured, [] {
      sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
      sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    });
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // A failed open still leaves a handle, which holds the message and has to be closed; it is
      // null only when memory ran out.
      const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw DbError("cannot open " + file.string() + ": " + why);
    }
    // Other processes on the same file hold the write lock briefly; wait for them.
    sqlite3_busy_timeout(db_, 5000);
    // With a write-ahead log, readers carry on while the writer commits. The hook set on writer_
    // depends on this mode too.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
  }
  ~Connection() override {
    for (auto& [sql, statement] : statements_) {
      // sqlite3_close refuses to close a connection that still has statements.
      sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() { return db_; }

  // A statement run often (BEGIN, COMMIT, savepoints) from the prepared-statement cache.
  void Run(const char* sql) { Query(sql, {}); }

  void Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string why = message != nullptr ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      throw DbError(std::string(sql) + ": " + why);
    }
  }

  std::vector<DbRow> Query(std::string_view sql, const std::vector<DbValue>& params) override {
    sqlite3_stmt* statement = Prepare(sql, params);
    std::vector<DbRow> rows;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      DbRow& row = rows.emplace_back();
      const int columns = sqlite3_column_count(statement);
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_NULL:
            row.cells.emplace_back(std::monostate{});
            break;
          case SQLITE_INTEGER:
            row.cells.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
            break;
          default:
            row.cells.emplace_back(
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
    }
    // Reset comes before the throw, so that a failed statement is not left open in the cache. It
    // reports the step's error again, so sqlite3_errmsg still fits.
    sqlite3_reset(statement);
    if (step != SQLITE_DONE) {
      throw DbError(std::string(sql) + ": " + sqlite3_errmsg(db_));
    }
    return rows;
  }

  std::int64_t Execute(std::string_view sql, const std::vector<DbValue>& params) override {
    Query(sql, params);
    return sqlite3_changes(db_);
  }

 private:
  sqlite3_stmt* Prepare(std::string_view sql, const std::vector<DbValue>& params) {
    auto it = statements_.find(std::string(sql));
    if (it == statements_.end()) {
      // The shared SQL numbers its parameters $1, $2…; SQLite's numbered form is ?1, ?2….
      std::string text(sql);
      // Changes each "$", even inside a quoted literal, so the shared SQL may use it for
      // parameters only.
      for (char& c : text) {
        if (c == '$') {
          c = '?';
        }
      }
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                             SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        throw DbError(text + ": " + sqlite3_errmsg(db_));
      }
      it = statements_.emplace(std::string(sql), statement).first;
    }
    sqlite3_stmt* statement = it->second;
    // Values stay bound after a reset; without this, a parameter left out would keep the one from
    // the last call.
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        sqlite3_bind_int64(statement, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        // SQLite makes its own copy, because the binding stays on the cached statement after
        // `params` is gone.
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                          SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_null(statement, index);
      }
    }
    return statement;
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// Lives on the stack of the thread waiting in Run, and the queue holds only its address. The wait
// on `done` is what keeps it and the work alive.
struct SqliteDatabase::Job {
  const std::function<void(DbTransaction&)>* work;
  std::promise<void> done;
};

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file)
    : file_(file),
      writer_(std::make_unique<Connection>(file)),
      checkpointer_(std::make_unique<Connection>(file)) {
  // Commits only append to the log; the checkpoint thread copies it into the database file, so
  // that no save waits for that copy.
  writer_->Exec("PRAGMA wal_autocheckpoint=0");
  sqlite3_wal_hook(
      writer_->handle(),
      [](void* self, sqlite3*, const char*, int pages) {
        if (pages >= CHECKPOINT_PAGES) {
          static_cast<SqliteDatabase*>(self)->checkpointWanted_.notify_one();
        }
        return SQLITE_OK;
      },
      this);
  writerThread_ = std::thread([this] { WriterLoop(); });
  checkpointThread_ = std::thread([this] { CheckpointLoop(); });
}

SqliteDatabase::~SqliteDatabase() {
  {
    const std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  checkpointWanted_.notify_all();
  // The writer finishes the queue before it ends, so no caller is left waiting for its promise.
  writerThread_.join();
  checkpointThread_.join();
}

void SqliteDatabase::CheckpointLoop() {
  std::unique_lock lock(queueMutex_);
  while (!stopping_) {
    // A wake-up that comes during a checkpoint is lost, but the timeout brings the next round
    // within a second or so.
    checkpointWanted_.wait_for(lock, std::chrono::seconds(1));
    lock.unlock();
    // A passive checkpoint does not wait for readers or the writer. It copies what it can and
    // leaves the rest to a later round.
    sqlite3_wal_checkpoint_v2(checkpointer_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
    lock.lock();
  }
}

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::TakeReader() {
  {
    const std::lock_guard lock(readersMutex_);
    if (!readers_.empty()) {
      std::unique_ptr<Connection> reader = std::move(readers_.back());
      readers_.pop_back();
      return reader;
    }
  }
  // A read never waits for a connection, so the pool grows to the largest number of reads that ran
  // at once.
  return std::make_unique<Connection>(file_);
}

void SqliteDatabase::GiveBack(std::unique_ptr<Connection> reader) {
  const std::lock_guard lock(readersMutex_);
  readers_.push_back(std::move(reader));
}

void SqliteDatabase::Run(Mode mode, const std::function<void(DbTransaction&)>& work) {
  if (mode == Mode::Write) {
    Job job{&work, {}};
    std::future<void> done = job.done.get_future();
    {
      const std::lock_guard lock(queueMutex_);
      queue_.push_back(&job);
    }
    queued_.notify_one();
    // Throws here whatever the work threw in the writer thread. A write started from inside
    // another write's work would block that thread on itself.
    done.get();
    return;
  }
  std::unique_ptr<Connection> reader = TakeReader();
  // One snapshot for all the work's reads.
  reader->Run("BEGIN");
  try {
    work(*reader);
  } catch (...) {
    reader->Run("ROLLBACK");
    GiveBack(std::move(reader));
    throw;
  }
  reader->Run("COMMIT");
  GiveBack(std::move(reader));
}

void SqliteDatabase::WriterLoop() {
  std::vector<Job*> batch;
  for (;;) {
    {
      std::unique_lock lock(queueMutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping alone does not end the loop; queued jobs are committed first.
      if (queue_.empty()) {
        return;
      }
      // Jobs that arrive while one batch commits form the next, so under load many saves share one
      // sync to disk.
      batch.assign(queue_.begin(), queue_.end());
      queue_.clear();
    }
    CommitBatch(batch);
  }
}

// Gives each job a savepoint inside one transaction. If the second of three jobs throws, only its
// changes are undone and only its caller gets the exception; the first and third are committed.
void SqliteDatabase::CommitBatch(std::vector<Job*>& batch) {
  std::vector<std::exception_ptr> failures(batch.size());
  try {
    // Takes the write lock at once, so any wait for another process comes before the first job has
    // run.
    writer_->Run("BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < batch.size(); ++i) {
      writer_->Run("SAVEPOINT job");
      try {
        (*batch[i]->work)(*writer_);
        writer_->Run("RELEASE job");
      } catch (...) {
        failures[i] = std::current_exception();
        writer_->Run("ROLLBACK TO job");
        // ROLLBACK TO undoes the changes but leaves the savepoint open; the release removes it.
        writer_->Run("RELEASE job");
      }
    }
    writer_->Run("COMMIT");
  } catch (...) {
    // The transaction itself failed (disk full, lock held too long): nothing of it is stored.
    const std::exception_ptr failure = std::current_exception();
    try {
      writer_->Exec("ROLLBACK");
    } catch (const DbError&) {
      // Already rolled back by SQLite.
    }
    // Jobs whose own work succeeded fail as well, since their changes went with the transaction.
    for (std::exception_ptr& f : failures) {
      f = failure;
    }
  }
  // Callers are answered only after COMMIT, so success means stored. A job may be gone as soon as
  // its promise is set, so it must not be touched after that.
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (failures[i]) {
      batch[i]->done.set_exception(failures[i]);
    } else {
      batch[i]->done.set_value();
    }
  }
}

}  // namespace server
