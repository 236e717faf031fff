#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/JsonReader.h"

namespace protocol {

// Body of a failed reply. err_code 401 or message "user_unauthorized" mean the token was
// refused; any other message is shown to the player as it is.
struct NetworkError {
  static constexpr std::string_view RECORD_NAME = "NetworkError";

  int err_code = 0;
  std::string message;

  void Read(const JsonReader& json) {
    json.Read("err_code", err_code);
    json.Read("message", message);
  }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["err_code"] = err_code;
    j["message"] = message;
    return j;
  }

  bool operator==(const NetworkError&) const = default;
};

}  // namespace protocol
