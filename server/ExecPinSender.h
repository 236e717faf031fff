#pragma once

#include <string>

#include "server/PinSender.h"

namespace server {

// Runs PROGRAM with the number and the PIN as its two arguments, without a shell, and counts
// the PIN as sent when it exits with 0.
class ExecPinSender : public PinSender {
 public:
  explicit ExecPinSender(std::string program) : program_(std::move(program)) {}
  bool Send(const std::string& phone, const std::string& pin) override;

 private:
  std::string program_;
};

}  // namespace server
