/*
 * Builds a temporary PostgreSQL cluster by running initdb and pg_ctl as child processes, then
 * hands out a connection URL for it. Start sets dir_, port_ and postmaster_ in that order, and the
 * destructor undoes however much of that was reached, so the folder also goes after a Start that
 * returned false. Url reads only port_, so its result is usable only after Start has returned
 * true.
 */
#include "tests/server/PostgresCluster.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace server_test {
namespace {

const std::filesystem::path BIN = "/usr/lib/postgresql/15/bin";

// Binding to port 0, which the zeroed address holds, makes the kernel choose a free port, and
// getsockname reads it back. The socket is closed before returning so that the postmaster can bind
// the number itself.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// Runs a cluster program, as the postgres user when we are root; true when it exits with 0.
// Its output goes to `log`.
bool RunAs(const passwd* user, std::vector<std::string> args, const std::filesystem::path& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // The group must change first: once setuid has given up root, setgid would be refused.
    if (user != nullptr && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) {
      _exit(126);
    }
    std::vector<char*> argv;
    for (std::string& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and stdio buffers that the
    // child copied from the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The end of a log, for the skip line: the folder goes when the cluster object does.
std::string Tail(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > 300 ? text.substr(text.size() - 300) : text;
}

}  // namespace

bool PostgresCluster::Start(std::string& why, bool durable) {
  if (!std::filesystem::exists(BIN / "initdb")) {
    why = "PostgreSQL 15 is not installed (no " + (BIN / "initdb").string() + ")";
    return false;
  }
  // Null unless we are root, and RunAs then keeps the current user. The switch is needed because
  // initdb and the postmaster refuse to run as root.
  const passwd* user = getuid() == 0 ? getpwnam("postgres") : nullptr;
  if (getuid() == 0 && user == nullptr) {
    why = "running as root and there is no postgres user to run the cluster";
    return false;
  }
  // mkdtemp replaces the X's in place, so this must be a writable array and not a string literal.
  char pattern[] = "/tmp/skyleap-pg-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    why = "cannot make a temporary folder";
    return false;
  }
  dir_ = pattern;
  // mkdtemp makes the folder for its owner alone, so without this the postgres user could not
  // create anything in it.
  if (user != nullptr && chown(dir_.c_str(), user->pw_uid, user->pw_gid) != 0) {
    why = "cannot hand the temporary folder to the postgres user";
    return false;
  }
  const std::string data = (dir_ / "data").string();
  if (!RunAs(user,
             {(BIN / "initdb").string(), "-D", data, "-U", "postgres", "-A", "trust", "--no-sync",
              "-E", "UTF8"},
             dir_ / "initdb.log")) {
    why = "initdb failed: " + Tail(dir_ / "initdb.log");
    return false;
  }
  port_ = FreePort();
  // -k puts the Unix socket in our own folder, so no system socket folder is needed. With -w
  // below, pg_ctl returns only when the start has finished or failed.
  const std::string options = "-p " + std::to_string(port_) + " -h 127.0.0.1 -k " + dir_.string() +
                              " -c max_connections=200" + (durable ? "" : " -c fsync=off");
  if (!RunAs(user,
             {(BIN / "pg_ctl").string(), "-w", "-s", "-D", data, "-o", options, "-l",
              (dir_ / "log").string(), "start"},
             dir_ / "pg_ctl.log")) {
    why = "pg_ctl start failed: " + Tail(dir_ / "pg_ctl.log") + Tail(dir_ / "log");
    return false;
  }
  // The first line of the file is the postmaster's process id. A missing file leaves -1 and
  // unreadable text gives 0, and both count as a failed start.
  std::ifstream pidFile(dir_ / "data" / "postmaster.pid");
  pidFile >> postmaster_;
  return postmaster_ > 0;
}

PostgresCluster::~PostgresCluster() {
  if (postmaster_ > 0) {
    // Fast shutdown; the postmaster is not our child, so wait for its pid file to go.
    kill(postmaster_, SIGINT);
    // Signal 0 delivers nothing and only asks whether the process still exists. 500 rounds of 10
    // ms limit the wait to about five seconds.
    for (int i = 0; i < 500 && kill(postmaster_, 0) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (!dir_.empty()) {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

std::string PostgresCluster::Url() const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

}  // namespace server_test
