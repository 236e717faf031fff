#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/JsonReader.h"

namespace protocol {

// Body of the login request (pin empty) and of the auth request. platform is the kind of
// login ("mobile" for phone logins); platform_user_id is, for "mobile", the dial code, "-"
// and the typed number ("65-812"); pin is the one-time PIN the player typed.
struct LoginParams {
  static constexpr std::string_view RECORD_NAME = "LoginParams";

  std::string platform;
  std::string platform_user_id;
  std::string pin;

  void Read(const JsonReader& json) {
    json.Read("platform", platform);
    json.Read("platform_user_id", platform_user_id);
    json.Read("pin", pin);
  }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["platform"] = platform;
    j["platform_user_id"] = platform_user_id;
    j["pin"] = pin;
    return j;
  }

  bool operator==(const LoginParams&) const = default;
};

}  // namespace protocol
