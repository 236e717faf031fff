#pragma once

#include "game/gameplay/UserRecordStore.h"

namespace game {

class PlayerPrefSO;

// The preference store as the game flow's keeper of the local user record: the record is the
// store's own, and a save is the store's SaveUserInPlayerPref (stamped, written at once, marked
// unsaved).
class PlayerPrefRecordStore : public UserRecordStore {
 public:
  explicit PlayerPrefRecordStore(PlayerPrefSO& playerPrefSO) : playerPrefSO_(playerPrefSO) {}

  protocol::UserModel& userModel() override;
  void SaveUserInPlayerPref() override;

 private:
  PlayerPrefSO& playerPrefSO_;
};

}  // namespace game
