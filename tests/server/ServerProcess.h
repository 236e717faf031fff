#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace server_test {

// A real skyleap-server on a free loopback port, started with the given options. Its standard
// output is read as it comes (the console PIN sender prints there); it is stopped by its
// process id.
class ServerProcess {
 public:
  ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> extraArgs = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  // The last PIN printed for the masked number, waiting up to a second for it.
  std::string PinFor(const std::string& maskedNumber);
  std::string Output();

  // SIGTERM and wait: the exit status. SIGKILL when `hard`.
  int Stop(bool hard = false);

 private:
  void ReadOutput();
  // Appends what the pipe holds; false at its end. Called with the mutex held.
  bool Drain();

  pid_t pid_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  // The output pipe, -1 once it has ended.
  int fd_ = -1;
  std::string output_;
  std::thread reader_;
};

// Runs skyleap-server with args and no server expected: the exit status and what it printed.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult RunServerCommand(const std::vector<std::string>& args);

}  // namespace server_test
