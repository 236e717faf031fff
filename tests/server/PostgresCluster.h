#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace server_test {

// A private, throw-away PostgreSQL 15 cluster: initdb in a temporary folder, the postmaster on
// a free loopback port, stopped by its process id and removed at the end. Run as root, the
// cluster's programs run as the postgres user.
class PostgresCluster {
 public:
  // False (with the reason) when PostgreSQL is not installed or would not start. A durable
  // cluster syncs its commits (the benchmark's); the tests' does not.
  bool Start(std::string& why, bool durable = false);
  ~PostgresCluster();

  std::string Url() const;

 private:
  std::filesystem::path dir_;
  int port_ = 0;
  pid_t postmaster_ = -1;
};

}  // namespace server_test
