/*
 * Turns a sender's spec into the object that delivers PINs, passing on what follows "exec:" as it
 * stands.
 */
#include "server/PinSender.h"

#include "server/ConsolePinSender.h"
#include "server/ExecPinSender.h"

namespace server {

std::unique_ptr<PinSender> PinSender::Make(std::string_view spec) {
  if (spec == "console") {
    return std::make_unique<ConsolePinSender>();
  }
  constexpr std::string_view EXEC = "exec:";
  // A bare "exec:" falls through to nullptr.
  if (spec.starts_with(EXEC) && spec.size() > EXEC.size()) {
    return std::make_unique<ExecPinSender>(std::string(spec.substr(EXEC.size())));
  }
  return nullptr;
}

}  // namespace server
