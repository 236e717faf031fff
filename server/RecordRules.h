#pragma once

#include <string>

#include "protocol/UserModel.h"

namespace server {

// What a player's record may hold before the server stores it.
class RecordRules {
 public:
  static constexpr std::size_t MAX_SKINS = 256;
  static constexpr std::size_t MAX_UPDATED_AT = 40;

  // Empty when the record may be stored, otherwise the reason in plain words.
  static std::string Check(const protocol::UserModel& record);
};

}  // namespace server
