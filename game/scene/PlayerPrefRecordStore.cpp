/*
 * Passes both calls on to the referenced PlayerPrefSO, which must outlive this adapter.
 */
#include "game/scene/PlayerPrefRecordStore.h"

#include "game/data/PlayerPrefSO.h"

namespace game {

protocol::UserModel& PlayerPrefRecordStore::userModel() {
  return playerPrefSO_.userModel();
}

void PlayerPrefRecordStore::SaveUserInPlayerPref() {
  playerPrefSO_.SaveUserInPlayerPref();
}

}  // namespace game
