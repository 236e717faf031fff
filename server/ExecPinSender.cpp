#include "server/ExecPinSender.h"

#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace server {

bool ExecPinSender::Send(const std::string& phone, const std::string& pin) {
  std::string program = program_;
  std::string number = phone;
  std::string code = pin;
  char* argv[] = {program.data(), number.data(), code.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace server
