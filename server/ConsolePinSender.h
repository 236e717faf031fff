#pragma once

#include <mutex>

#include "server/PinSender.h"

namespace server {

// Prints "PIN for <masked number>: 123456" on standard output.
class ConsolePinSender : public PinSender {
 public:
  bool Send(const std::string& phone, const std::string& pin) override;

 private:
  std::mutex mutex_;
};

}  // namespace server
