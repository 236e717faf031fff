#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"

struct sqlite3;

namespace server {

// The embedded back-end: one SQLite file in WAL mode with synchronous=FULL. Reads run at once
// on a pool of reader connections. Writes go to one writer thread that commits whatever has
// queued up in one transaction (each piece of work in its own savepoint) and answers each caller
// only after that commit is on disk: one sync for many saves, none acknowledged early.
class SqliteDatabase : public Database {
 public:
  // Opens (or makes) the file; throws DbError when it cannot.
  explicit SqliteDatabase(const std::filesystem::path& file);
  ~SqliteDatabase() override;

  void Run(Mode mode, const std::function<void(DbTransaction&)>& work) override;
  std::string_view Kind() const override { return "sqlite"; }
  bool LocalReads() const override { return true; }

 private:
  class Connection;
  struct Job;

  std::unique_ptr<Connection> TakeReader();
  void GiveBack(std::unique_ptr<Connection> reader);
  void WriterLoop();
  void CheckpointLoop();

  // Log pages after which a commit wakes the checkpoint thread.
  static constexpr int CHECKPOINT_PAGES = 1000;
  void CommitBatch(std::vector<Job*>& batch);

  std::filesystem::path file_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> readers_;

  std::unique_ptr<Connection> writer_;
  std::mutex queueMutex_;
  std::condition_variable queued_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::thread writerThread_;

  std::unique_ptr<Connection> checkpointer_;
  std::condition_variable checkpointWanted_;
  std::thread checkpointThread_;
};

}  // namespace server
