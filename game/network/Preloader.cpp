/*
 * Drives start-up and the server sync by looking at state: PreloadData keeps no position of its
 * own but checks what the game state and the preference store already hold, raises one request
 * channel for the first gap and returns. With no gap left it marks the game preloaded and hands
 * over to Reconcile, which sends the local record, adopts the server's or asks the player. An
 * adopted record moves the current stage, and the new layout is raised at once or later from
 * OnMenuClosed.
 */
#include "game/network/Preloader.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/GameEvent.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringStringBoolGameEvent.h"
#include "game/core/StringVariable.h"
#include "game/data/PlayerPrefSO.h"
#include "game/data/SkinCollection.h"
#include "game/gameplay/GameStateSO.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/ui/MenuManager.h"
#include "game/ui/localization/StringExtension.h"

namespace game {
namespace {

// Channels are optional: an unwired one is skipped without a log entry, so a chain step whose
// request channel is null ends the chain there.
void RaiseIf(GameEvent* channel) {
  if (channel != nullptr) {
    channel->Raise();
  }
}

void RaiseIf(BoolGameEvent* channel, bool payload) {
  if (channel != nullptr) {
    channel->Raise(payload);
  }
}

}  // namespace

void Preloader::StartUp() {
  if (startedUp_) {
    return;
  }
  // Set before the checks below, so a start-up that fails them is not tried again by a later call.
  startedUp_ = true;
  if (gameStateSO == nullptr || playerPrefSO == nullptr) {
    engine::Log::Error("The preloader needs the game state and the preference store");
    return;
  }
  gameStateSO->ResetState();
  if (dynamicPoolSO != nullptr) {
    dynamicPoolSO->ResetState();
  }
  playerPrefSO->ResetState();
  if (skinCollection != nullptr) {
    skinCollection->Init();
  }
  if (countryThemeCollection != nullptr) {
    countryThemeCollection->Init();
  }
  if (levelCollection != nullptr) {
    levelCollection->Init();
  }
  // Read after the preference store's reset and set before the manager and scene channels are
  // raised, so their listeners already find the stage. A number CheckStage rejects becomes stage
  // 0.
  const int unlocked = playerPrefSO->userModel().unlocked_stage;
  gameStateSO->currentStage =
      LevelCollectionSO::CheckStage(unlocked, "the local record") ? unlocked : 0;
  SetLoadingShown(false);
  RaiseIf(initManagerEvent);
  RaiseIf(enterSceneEvent);
  PreloadData(true);
}

void Preloader::PreloadData(bool isLoadInBackground) {
  if (gameStateSO == nullptr || playerPrefSO == nullptr) {
    engine::Log::Error("The preloader needs the game state and the preference store");
    return;
  }
  if (isLoadInBackground) {
    SetLoadingShown(true);
  }
  // With nothing fetched yet and a valid token, the chain takes four passes: version, token
  // refresh, record, completion. Each pass gets one check further because the reply before it
  // filled the gap.
  if (!gameStateSO->serverRequiredVersion) {
    engine::Log::Info("getting version");
    RaiseIf(networkGetVersionEvent, isLoadInBackground);
    return;
  }
  if (!gameStateSO->CheckVersionIsUpToDate()) {
    engine::Log::Error("version outdated");
    OpenMessage("Not Up To Date", false);
    return;
  }
  if (!playerPrefSO->IsAccessTokenValid()) {
    engine::Log::Error("access token invalid");
    // No request is raised on this path, so no failure report would come back; the chain has to
    // end itself.
    OnPreloadFail();
    return;
  }
  if (!playerPrefSO->isRefreshedToken()) {
    engine::Log::Info("refreshing token now");
    RaiseIf(networkRefreshTokenEvent, isLoadInBackground);
    return;
  }
  if (!gameStateSO->tempServerUserModel) {
    engine::Log::Info("getting me now");
    RaiseIf(networkGetMeEvent, isLoadInBackground);
    return;
  }
  engine::Log::Info("before preload complete");
  // Set before the channel is raised, so that its listeners see it.
  gameStateSO->isPreloaded = true;
  SetLoadingShown(false);
  RaiseIf(preloadCompleteEvent);
  Reconcile(isLoadInBackground);
  engine::Log::Info("preload complete");
}

// Needs tempServerUserModel to hold a value, which PreloadData checks first. Local save "A"
// against server "B" opens the choice menu; "A" against "A" does so only if the server holds more;
// "A" against an empty server id sends the local record; an empty local id adopts the server's.
void Preloader::Reconcile(bool isLoadInBackground) {
  const std::string& local = playerPrefSO->userModel().save_id;
  const protocol::UserModel& server = *gameStateSO->tempServerUserModel;
  if (!local.empty() && !server.save_id.empty() && server.save_id != local) {
    OpenSyncDataMenu();
    return;
  }
  // The same save played on two devices: sending this copy would overwrite what the other
  // device added, so the player chooses.
  if (!local.empty() && server.save_id == local &&
      ServerHoldsMore(server, playerPrefSO->userModel())) {
    engine::Log::Info("The server's copy of this save holds progress this device lacks");
    OpenSyncDataMenu();
    return;
  }
  if (local.empty()) {
    playerPrefSO->InitUserWithServerData(server);
    RaiseIf(networkSaveMeEvent, isLoadInBackground);
    RaiseIf(refreshPlayerInfoEvent);
    FollowAdoptedRecord();
  } else {
    RaiseIf(networkSaveMeEvent, isLoadInBackground);
  }
  // Both choice branches return earlier, so a login that ends in a choice shows no success
  // message.
  if (!isLoadInBackground) {
    OpenMessage("Login successful", true);
  }
}

bool Preloader::ServerHoldsMore(const protocol::UserModel& server,
                                const protocol::UserModel& local) {
  if (server.gold > local.gold || server.unlocked_stage > local.unlocked_stage) {
    return true;
  }
  // Only one direction counts: server skins {1, 2} against local {1, 2, 3}, with equal gold and
  // stage, give false.
  for (int skin : server.skins) {
    if (!local.HasSkin(skin)) {
      return true;
    }
  }
  return false;
}

void Preloader::OpenSyncDataMenu() {
  gameStateSO->isSyncChoicePending = true;
  if (openMenuEvent != nullptr && syncDataMenuID != nullptr) {
    openMenuEvent->Raise(syncDataMenuID->Value);
  }
}

void Preloader::FollowAdoptedRecord() {
  if (gameStateSO->currentGameState != GameState::Pending) {
    return;
  }
  const int unlocked = playerPrefSO->userModel().unlocked_stage;
  gameStateSO->currentStage =
      LevelCollectionSO::CheckStage(unlocked, "the server's record") ? unlocked : 0;
  if (StartMenuOnTop()) {
    RaiseIf(gamePendingEvent);
  } else {
    // Another menu is over the start menu (the account menu after a login): the stage is laid
    // out once the player is back on the start menu, so nothing moves under an open menu.
    layOutWhenStartMenuOnTop_ = true;
  }
}

bool Preloader::StartMenuOnTop(std::string_view closing) const {
  if (menuManager == nullptr || startMenuID == nullptr) {
    return false;
  }
  // The closing menu may still be on the stack: its close is announced before it leaves.
  const auto& open = menuManager->AllOpenedMenus();
  // With the start menu below the account menu and the account menu closing, the walk from the top
  // skips the account menu and finds the start menu: true. If the start menu itself is the only
  // entry and is closing, nothing is left: false.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (*it != closing) {
      return *it == startMenuID->Value;
    }
  }
  return false;
}

void Preloader::OnMenuClosed(std::string_view id) {
  if (!layOutWhenStartMenuOnTop_ || !StartMenuOnTop(id)) {
    return;
  }
  // Cleared before raising, so one wait leads to at most one layout; if a run has begun meanwhile,
  // the wait is dropped without one.
  layOutWhenStartMenuOnTop_ = false;
  if (gameStateSO != nullptr && gameStateSO->currentGameState == GameState::Pending) {
    RaiseIf(gamePendingEvent);
  }
}

void Preloader::OnNetworkAuthSuccess() {
  if (gameStateSO != nullptr) {
    // Left in place, the old record would pass PreloadData's last check and be reconciled instead
    // of a fresh one.
    gameStateSO->tempServerUserModel.reset();
  }
  PreloadData(false);
}

// Raises the same channel as a good end, so its listeners hear of the end either way; isPreloaded
// stays as it was.
void Preloader::OnPreloadFail() {
  engine::Log::Error("Preload Data Fail");
  SetLoadingShown(false);
  RaiseIf(preloadCompleteEvent);
}

void Preloader::SetLoadingShown(bool shown) {
  if (loadingText != nullptr) {
    loadingText->SetActive(shown);
  }
}

void Preloader::OpenMessage(const char* key, bool canClose) {
  if (openMenuWithDataEvent != nullptr && messageMenuID != nullptr) {
    openMenuWithDataEvent->Raise(messageMenuID->Value, StringExtension::Translate(key), canClose);
  }
}

}  // namespace game
