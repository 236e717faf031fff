#pragma once

#include <string>
#include <string_view>

#include "protocol/Model.h"

namespace protocol {

// One login linked to the user on the server, as the server shows it.
struct UserIdentityModel : Model {
  static constexpr std::string_view RECORD_NAME = "UserIdentityModel";

  // The login's user id (a phone number for phone logins), masked by the server for display.
  std::string masked_platform_user_id;

  void Read(const JsonReader& json) {
    Model::Read(json);
    json.Read("masked_platform_user_id", masked_platform_user_id);
  }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = Model::ToJson();
    j["masked_platform_user_id"] = masked_platform_user_id;
    return j;
  }

  bool operator==(const UserIdentityModel&) const = default;
};

}  // namespace protocol
