#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/JsonReader.h"

namespace protocol {

// Reply of the version request: the lowest application version the server accepts.
struct VersionResponse {
  static constexpr std::string_view RECORD_NAME = "VersionResponse";

  std::string version;

  void Read(const JsonReader& json) { json.Read("version", version); }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["version"] = version;
    return j;
  }

  bool operator==(const VersionResponse&) const = default;
};

}  // namespace protocol
