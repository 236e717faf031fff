#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/Model.h"

namespace game {

// One country of the phone login's dial-code list. dial_code has no leading "+" ("65"); the
// game uses only dial_code.
struct CountryCodeModel : protocol::Model {
  static constexpr std::string_view RECORD_NAME = "CountryCodeModel";

  std::string name;
  std::string dial_code;
  std::string code;
  std::string flag;

  void Read(const protocol::JsonReader& json) {
    protocol::Model::Read(json);
    json.Read("name", name);
    json.Read("dial_code", dial_code);
    json.Read("code", code);
    json.Read("flag", flag);
  }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = protocol::Model::ToJson();
    j["name"] = name;
    j["dial_code"] = dial_code;
    j["code"] = code;
    j["flag"] = flag;
    return j;
  }

  bool operator==(const CountryCodeModel&) const = default;
};

}  // namespace game
