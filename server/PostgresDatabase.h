#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Database.h"

namespace server {

// PostgreSQL through libpq: a pool of connections, every statement prepared and parameterised,
// writes SERIALIZABLE and run again on a serialization failure, so that several server
// processes can share one database.
class PostgresDatabase : public Database {
 public:
  // Keeps up to `poolSize` connections, opened as they are needed; throws DbError when the
  // database cannot be reached.
  PostgresDatabase(const std::string& url, int poolSize);
  ~PostgresDatabase() override;

  void Run(Mode mode, const std::function<void(DbTransaction&)>& work) override;
  std::string_view Kind() const override { return "postgresql"; }
  bool LocalReads() const override { return false; }

 private:
  class Connection;

  std::unique_ptr<Connection> Take();
  void GiveBack(std::unique_ptr<Connection> connection);

  std::string url_;
  int poolSize_;
  int opened_ = 0;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> pool_;
};

}  // namespace server
