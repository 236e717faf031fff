#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/JsonReader.h"

namespace protocol {

// Body of the PIN request: the phone number as "{dial code}-{number}".
struct SendPhonePinParams {
  static constexpr std::string_view RECORD_NAME = "SendPhonePinParams";

  std::string phone;

  void Read(const JsonReader& json) { json.Read("phone", phone); }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["phone"] = phone;
    return j;
  }

  bool operator==(const SendPhonePinParams&) const = default;
};

}  // namespace protocol
