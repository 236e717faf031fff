#pragma once

#include <string>

#include "protocol/UserModel.h"
#include "server/Database.h"

namespace server {

// The player's record: read and written only through the caller's own token. The stored record
// has a version; a token that has not seen the latest version may not overwrite it (409), so
// two devices never silently overwrite each other's progress.
class Records {
 public:
  static constexpr const char* STALE_MESSAGE =
      "Your progress changed on another device. Restart the game to choose which to keep.";

  explicit Records(Database& database) : database_(database) {}

  protocol::UserModel Get(const std::string& authorization);
  // Stores the fields a player owns (gold, stage, save id, stamp, skins) from `record`, already
  // checked by RecordRules; the reply is the record as now stored.
  protocol::UserModel Put(const std::string& authorization, const protocol::UserModel& record);

 private:
  Database& database_;
};

}  // namespace server
