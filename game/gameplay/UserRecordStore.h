#pragma once

#include "protocol/UserModel.h"

namespace game {

// Where the local user record lives on the device: the preference store implements it. The game
// flow changes the record's fields in place, then saves it (stamped, written at once and marked
// as not yet confirmed by the server).
class UserRecordStore {
 public:
  virtual ~UserRecordStore() = default;

  virtual protocol::UserModel& userModel() = 0;
  virtual void SaveUserInPlayerPref() = 0;

 protected:
  UserRecordStore() = default;
  UserRecordStore(const UserRecordStore&) = default;
  UserRecordStore& operator=(const UserRecordStore&) = default;
};

}  // namespace game
