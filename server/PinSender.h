#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace server {

// Delivers a PIN to a phone. The console sender prints it (no SMS gateway here); the exec
// sender hands it to an operator's program.
class PinSender {
 public:
  virtual ~PinSender() = default;
  // False when the PIN could not be handed over.
  virtual bool Send(const std::string& phone, const std::string& pin) = 0;

  // "console" or "exec:PROGRAM"; none for anything else.
  static std::unique_ptr<PinSender> Make(std::string_view spec);
};

}  // namespace server
