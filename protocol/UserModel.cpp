/*
 * Fills and writes the user record and keeps the skins vector in step with the private list and
 * hash set behind the skin queries.
 */
#include "protocol/UserModel.h"

namespace protocol {

void UserModel::InitSkins() {
  skinList_.clear();
  skinSet_.clear();
  for (const int skinID : skins) {
    // insert tells whether the id was new: skins [3,1,3] gives the list [3,1], while skins itself
    // keeps the duplicate until AddSkin.
    if (skinSet_.insert(skinID).second) {
      skinList_.push_back(skinID);
    }
  }
}

void UserModel::AddSkin(int skinID) {
  if (skinSet_.insert(skinID).second) {
    skinList_.push_back(skinID);
  }
  // Replaces skins outright, so ids that never went through InitSkins() would be lost here.
  skins = skinList_;
}

void UserModel::Read(const JsonReader& json) {
  Model::Read(json);
  json.Read("name", name);
  json.Read("gold", gold);
  json.Read("unlocked_stage", unlocked_stage);
  json.Read("save_id", save_id);
  json.Read("updated_at", updated_at);
  json.ReadRecords("user_identities", user_identities);
  json.Read("current_skin_id", current_skin_id);
  json.Read("skins", skins);
  InitSkins();
}

nlohmann::ordered_json UserModel::ToJson() const {
  nlohmann::ordered_json j = Model::ToJson();
  j["name"] = name;
  j["gold"] = gold;
  j["unlocked_stage"] = unlocked_stage;
  j["save_id"] = save_id;
  j["updated_at"] = updated_at;
  j["user_identities"] = nlohmann::ordered_json::array();
  for (const UserIdentityModel& identity : user_identities) {
    j["user_identities"].push_back(identity.ToJson());
  }
  j["current_skin_id"] = current_skin_id;
  j["skins"] = skins;
  return j;
}

}  // namespace protocol
