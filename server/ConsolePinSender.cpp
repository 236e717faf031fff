#include "server/ConsolePinSender.h"

#include <cstdio>

#include "server/PhoneNumber.h"

namespace server {

bool ConsolePinSender::Send(const std::string& phone, const std::string& pin) {
  const std::lock_guard lock(mutex_);
  std::printf("PIN for %s: %s\n", PhoneNumber::Masked(phone).c_str(), pin.c_str());
  return std::fflush(stdout) == 0;
}

}  // namespace server
