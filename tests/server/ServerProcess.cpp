/*
 * Runs the server binary as a child process and collects what it prints through a pipe. The
 * constructor spawns it, starts a reader thread and waits for the line that names the port. The
 * reader thread and the callers all go through Output, which empties the pipe under mutex_, so the
 * server does not stall on a full pipe. Stop ends the process before joining the thread, because
 * the thread returns only once the pipe has ended and fd_ is -1. RunServerCommand is the simple
 * case: read to the end, then collect the exit status.
 */
#include "tests/server/ServerProcess.h"

#include <cerrno>
#include <chrono>
#include <regex>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace server_test {
namespace {

// Spawns the server with stdout (and stderr when `mergeErrors`) on a pipe; returns the pid.
pid_t Spawn(const std::vector<std::string>& args, bool mergeErrors, int& readFd) {
  int fds[2];
  if (pipe(fds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<std::string> all = {SKYLEAP_SERVER_BIN};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (mergeErrors) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or read would never report the end of the pipe after the
  // server exits.
  close(fds[1]);
  if (failed != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start " + all[0]);
  }
  readFd = fds[0];
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal is reported as shells do it: SIGKILL, signal 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ServerProcess::ServerProcess(const std::filesystem::path& dataDir,
                             std::vector<std::string> extraArgs) {
  std::vector<std::string> args = {"--listen",       "127.0.0.1:0", "--data-dir",
                                   dataDir.string(), "--threads",   "4"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  pid_ = Spawn(args, false, fd_);
  // Set before the reader starts: Drain reads until the pipe is empty, and a blocking read would
  // then wait with the mutex held.
  fcntl(fd_, F_SETFL, O_NONBLOCK);
  reader_ = std::thread([this] { ReadOutput(); });
  const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch match;
    // Needs a name of its own, because match keeps iterators into this string.
    const std::string out = Output();
    if (std::regex_search(out, match, listening)) {
      port_ = std::stoi(match[1]);
      return;
    }
    // The server has already exited and is reaped here. Clearing pid_ keeps Stop from signalling
    // or waiting for a process id that is no longer ours.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The destructor does not run when a constructor throws, and destroying a joinable thread would
  // end the whole test program.
  Stop(true);
  throw std::runtime_error("skyleap-server did not start: " + Output());
}

ServerProcess::~ServerProcess() {
  Stop(true);
}

void ServerProcess::ReadOutput() {
  for (;;) {
    int fd;
    {
      const std::lock_guard lock(mutex_);
      fd = fd_;
    }
    if (fd < 0) {
      return;
    }
    // Waits without the mutex, so callers of Output are not held up. The 50 ms limit lets the loop
    // notice when another thread has closed the pipe.
    pollfd ready{fd, POLLIN, 0};
    poll(&ready, 1, 50);
    Output();
  }
}

bool ServerProcess::Drain() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return false;
    } else {
      // EAGAIN means empty for now, not ended. After EINTR the rest is left for the next call.
      return errno == EAGAIN || errno == EINTR;
    }
  }
}

std::string ServerProcess::Output() {
  // What the server wrote before its last reply is in the pipe already: read it now.
  const std::lock_guard lock(mutex_);
  if (fd_ >= 0 && !Drain()) {
    close(fd_);
    fd_ = -1;
  }
  return output_;
}

std::string ServerProcess::PinFor(const std::string& maskedNumber) {
  // The stars are escaped because a bare * is a repeat operator in a regex. The closing newline
  // keeps a line that has only partly arrived from matching.
  const std::regex line("PIN for " +
                        std::regex_replace(maskedNumber, std::regex(R"([*])"), R"(\*)") +
                        R"(: (\d{6})\n)");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  do {
    const std::string out = Output();
    std::string pin;
    // Runs through all matches and keeps the last, since a number may have been sent several PINs.
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
         ++it) {
      pin = (*it)[1];
    }
    if (!pin.empty()) {
      return pin;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < deadline);
  return "";
}

// May be called again: with pid_ at -1 it signals nothing and returns -1, so the destructor can
// follow an explicit Stop.
int ServerProcess::Stop(bool hard) {
  int status = -1;
  if (pid_ > 0) {
    kill(pid_, hard ? SIGKILL : SIGTERM);
    status = WaitFor(pid_);
    pid_ = -1;
  }
  if (reader_.joinable()) {
    reader_.join();
  }
  return status;
}

CommandResult RunServerCommand(const std::vector<std::string>& args) {
  int fd = -1;
  const pid_t pid = Spawn(args, true, fd);
  CommandResult result;
  char buffer[4096];
  ssize_t n;
  // Reads to the end before waiting, since a child blocked on a full pipe would never exit.
  while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  result.status = WaitFor(pid);
  return result;
}

}  // namespace server_test
