#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/Model.h"

namespace protocol {

// An equipped item of a user; part of the server's record family, carried by no request.
struct UserEquipModel : Model {
  static constexpr std::string_view RECORD_NAME = "UserEquipModel";

  int equip_id = 0;

  void Read(const JsonReader& json) {
    Model::Read(json);
    json.Read("equip_id", equip_id);
  }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = Model::ToJson();
    j["equip_id"] = equip_id;
    return j;
  }

  bool operator==(const UserEquipModel&) const = default;
};

}  // namespace protocol
