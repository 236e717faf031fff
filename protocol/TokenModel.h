#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/JsonReader.h"

namespace protocol {

// Reply of the auth and token-refresh requests: the bearer token and when it stops being valid.
// The token is a credential: it never goes into a log line.
struct TokenModel {
  static constexpr std::string_view RECORD_NAME = "TokenModel";

  int code = 0;
  std::string expire;
  std::string token;

  void Read(const JsonReader& json) {
    json.Read("code", code);
    json.Read("expire", expire);
    json.Read("token", token);
  }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["code"] = code;
    j["expire"] = expire;
    j["token"] = token;
    return j;
  }

  bool operator==(const TokenModel&) const = default;
};

}  // namespace protocol
