#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/JsonReader.h"

namespace protocol {

// Reply of the login and PIN requests; only the request's success counts.
struct LoginResponse {
  static constexpr std::string_view RECORD_NAME = "LoginResponse";

  int status = 0;
  std::string pin;

  void Read(const JsonReader& json) {
    json.Read("status", status);
    json.Read("pin", pin);
  }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["status"] = status;
    j["pin"] = pin;
    return j;
  }

  bool operator==(const LoginResponse&) const = default;
};

}  // namespace protocol
