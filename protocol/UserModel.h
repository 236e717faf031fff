#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "protocol/Model.h"
#include "protocol/UserIdentityModel.h"

namespace protocol {

// The user record: gold, progress, skins and the identity of the save. Stored on the device and
// on the server as the same JSON, every field written in the order below. Reading rebuilds the
// owned-skin set; a record built by hand must call InitSkins() before the skin queries.
struct UserModel : Model {
  static constexpr std::string_view RECORD_NAME = "UserModel";
  // What a new installation starts from.
  static constexpr std::string_view NEW_USER_JSON = R"({"current_skin_id":1,"skins":[1]})";
  // The highest stage the game plays (0-based); the server refuses records beyond it.
  static constexpr int MAX_STAGE = 100000;

  std::string name;
  std::int64_t gold = 0;
  // 0-based; the player sees it + 1.
  int unlocked_stage = 0;
  // 16 characters of [a-zA-Z0-9] once saved on the device; different save ids mean different
  // saves.
  std::string save_id;
  // Local time of the last local save, ISO 8601 with seven fraction digits and the UTC offset.
  std::string updated_at;
  std::vector<UserIdentityModel> user_identities;
  int current_skin_id = 0;
  // Owned skin ids in the order first owned; what is stored and sent.
  std::vector<int> skins;

  // Rebuilds the owned-skin set from skins; duplicates collapse in the set only.
  void InitSkins();
  // Owns skinID (no change to the set when owned) and rewrites skins as the set's ids in the
  // order first added: the distinct ids, a new one last.
  void AddSkin(int skinID);
  bool HasSkin(int skinID) const { return skinSet_.contains(skinID); }
  int SkinCount() const { return static_cast<int>(skinList_.size()); }

  // Fills the fields present in json, then InitSkins().
  void Read(const JsonReader& json);
  nlohmann::ordered_json ToJson() const;

  bool operator==(const UserModel&) const = default;

 private:
  // The owned-skin set, kept in insertion order beside a hash set for the lookups. Never
  // serialized.
  std::vector<int> skinList_;
  std::unordered_set<int> skinSet_;
};

}  // namespace protocol
