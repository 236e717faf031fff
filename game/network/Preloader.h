#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace protocol {
struct UserModel;
}

namespace game {

class BoolGameEvent;
class CountryThemeCollectionSO;
class DynamicPoolSO;
class GameEvent;
class GameStateSO;
class LevelCollectionSO;
class MenuManager;
class PlayerPrefSO;
class SkinCollection;
class StringGameEvent;
class StringStringBoolGameEvent;
class StringVariable;

// Starts the game: resets and loads the shared data in a fixed order, lets the managers
// initialise, enters the scene, then fetches the server's copy of the record and reconciles it
// with the local one. The fetch is a chain of small steps: each PreloadData asks the server
// client for the first missing piece and ends; the client's success report calls PreloadData
// again, a failure ends the chain. In the background the player plays meanwhile under a loading
// label and failures stay silent; in the foreground (after a login) failures are the client's
// message boxes and a good end says so.
class Preloader : public engine::Component {
 public:
  GameStateSO* gameStateSO = nullptr;
  DynamicPoolSO* dynamicPoolSO = nullptr;
  const StringVariable* messageMenuID = nullptr;
  const StringVariable* syncDataMenuID = nullptr;
  SkinCollection* skinCollection = nullptr;
  LevelCollectionSO* levelCollection = nullptr;
  CountryThemeCollectionSO* countryThemeCollection = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  GameEvent* initManagerEvent = nullptr;
  GameEvent* enterSceneEvent = nullptr;
  BoolGameEvent* networkGetVersionEvent = nullptr;
  BoolGameEvent* networkRefreshTokenEvent = nullptr;
  BoolGameEvent* networkGetMeEvent = nullptr;
  GameEvent* preloadCompleteEvent = nullptr;
  StringGameEvent* openMenuEvent = nullptr;
  StringStringBoolGameEvent* openMenuWithDataEvent = nullptr;
  BoolGameEvent* networkSaveMeEvent = nullptr;
  GameEvent* refreshPlayerInfoEvent = nullptr;
  engine::GameObject* loadingText = nullptr;
  // Lays the current stage out again behind the start menu, after a record was adopted.
  GameEvent* gamePendingEvent = nullptr;
  const StringVariable* startMenuID = nullptr;
  // Read only: whether the start menu is the top menu.
  const MenuManager* menuManager = nullptr;

  // The start-up sequence runs when the component starts, or earlier when the scene's host asks
  // for it (so that the first frame already shows the laid-out stage); it runs once either way.
  void Start() override { StartUp(); }
  void StartUp();
  bool startedUp() const { return startedUp_; }

  // One step of the chain; the response of the server client's preload-success channel and of
  // the preload-again channel.
  void PreloadData(bool isLoadInBackground);
  // Ends the chain after a failure; the response of the server client's preload-failure channel.
  void OnPreloadFail();
  // A login linked an account: the record held from earlier in the run may be another
  // account's, so it is fetched anew in the foreground.
  void OnNetworkAuthSuccess();
  // The menu-closed channel's response: a stage change that waited for the start menu to be on
  // top is laid out now.
  void OnMenuClosed(std::string_view id);

  // Whether the server's copy holds something the local one lacks: more gold, a later stage, a
  // skin the local copy does not own. Two copies of one save then need the player's choice.
  static bool ServerHoldsMore(const protocol::UserModel& server, const protocol::UserModel& local);

 private:
  void Reconcile(bool isLoadInBackground);
  void SetLoadingShown(bool shown);
  void OpenMessage(const char* key, bool canClose);
  void OpenSyncDataMenu();
  // The stage follows an adopted record while no run is on.
  void FollowAdoptedRecord();
  // closing: a menu announcing its close, which no longer counts.
  bool StartMenuOnTop(std::string_view closing = {}) const;

  bool startedUp_ = false;
  bool layOutWhenStartMenuOnTop_ = false;
};

}  // namespace game
