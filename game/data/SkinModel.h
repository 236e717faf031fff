#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/Model.h"

namespace game {

// One skin of the character, authored in assets/data/skins.json; never sent to the server.
struct SkinModel : protocol::Model {
  static constexpr std::string_view RECORD_NAME = "SkinModel";

  // The label under which the skin's sprites are found in every body-part category.
  std::string name;
  // Path of the skin's picture for the menus, inside the packaged assets.
  std::string image;

  void Read(const protocol::JsonReader& json) {
    protocol::Model::Read(json);
    json.Read("name", name);
    json.Read("image", image);
  }
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json j = protocol::Model::ToJson();
    j["name"] = name;
    j["image"] = image;
    return j;
  }

  bool operator==(const SkinModel&) const = default;
};

}  // namespace game
