/*
 * Creates the preloader and the network manager, each on its own scene object, and joins them
 * through event channels alone. The preloader holds the request channels (version, token, player
 * record, save) that the network manager listens to, and the network manager holds the result
 * channels that come back to the preloader. Neither keeps a pointer to the other, so the two can
 * be built in either order. Both must be given the same SceneChannels, or requests and answers
 * would not meet.
 */
#include "game/scene/OnlineBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/BoolGameEventListener.h"
#include "game/core/GameEventListener.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringStringGameEventListener.h"
#include "game/core/StringStringStringGameEventListener.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/ServerEnvEnum.h"
#include "game/network/NetworkManager.h"
#include "game/network/Preloader.h"
#include "game/scene/SceneChannels.h"
#include "game/scene/SceneWiring.h"

namespace game {

using engine::GameObject;

// Needs in.scene and in.channels set, as both are dereferenced at once. The menus have to be built
// first if loadingText and menuManager are to be filled. The returned reference is to a component
// on the new scene object.
Preloader& OnlineBuilder::BuildPreloader(const Inputs& in) {
  const SceneChannels& channels = *in.channels;
  GameObject& preloadObject = in.scene->CreateObject("Preloader");
  Preloader& p = preloadObject.AddComponent<Preloader>();
  p.gameStateSO = in.gameState;
  p.dynamicPoolSO = in.pool;
  p.messageMenuID = in.messageMenuID;
  p.syncDataMenuID = in.syncDataMenuID;
  p.skinCollection = in.skins;
  p.levelCollection = in.levels;
  p.countryThemeCollection = in.themes;
  p.playerPrefSO = in.playerPrefs;
  p.initManagerEvent = channels.initManagerEvent;
  p.enterSceneEvent = channels.enterSceneEvent;
  p.networkGetVersionEvent = channels.networkGetVersionEvent;
  p.networkRefreshTokenEvent = channels.networkRefreshTokenEvent;
  p.networkGetMeEvent = channels.networkGetMeEvent;
  p.preloadCompleteEvent = channels.preloadCompleteEvent;
  // Two ways to open a menu: this channel carries only an id, the next one an id with a text and a
  // flag.
  p.openMenuEvent = channels.openMenuEvent;
  p.openMenuWithDataEvent = channels.openMenuWithDataEvent;
  p.networkSaveMeEvent = channels.networkSaveMeEvent;
  p.refreshPlayerInfoEvent = channels.refreshPlayerInfoEvent;
  p.loadingText = in.loadingText;
  // This channel and preloadDataEvent below both end in PreloadData, so their bool must mean the
  // same thing on both.
  AnswerTyped<BoolGameEventListener>(preloadObject, channels.networkPreloadSuccessEvent, &p,
                                     &Preloader::PreloadData);
  AnswerTyped<BoolGameEventListener>(preloadObject, channels.preloadDataEvent, &p,
                                     &Preloader::PreloadData);
  // Uses the listener without a payload, so OnPreloadFail is told that the preload failed but not
  // why.
  Answer(preloadObject, channels.networkPreloadFailEvent, &p, &Preloader::OnPreloadFail);

  p.gamePendingEvent = channels.gamePendingEvent;
  p.startMenuID = in.startMenuID;
  // A direct pointer, where the rest of the menu traffic here goes through channels and ids.
  p.menuManager = in.menuManager;
  // After a login the account's record is fetched and reconciled in the foreground.
  Answer(preloadObject, channels.networkAuthSuccessEvent, &p, &Preloader::OnNetworkAuthSuccess);
  // The menu manager listens to this channel as well. It reports whichever menu closed, so
  // OnMenuClosed has to go by the id it receives, and neither listener should count on running
  // first.
  AnswerTyped<StringGameEventListener>(preloadObject, channels.onCloseMenuEvent, &p,
                                       &Preloader::OnMenuClosed);

  return p;
}

// Needs in.scene and in.channels set. The HTTP client and stores are kept as plain pointers and
// must outlive the component.
NetworkManager& OnlineBuilder::BuildNetwork(const Inputs& in) {
  const SceneChannels& channels = *in.channels;
  GameObject& networkObject = in.scene->CreateObject("NetworkManager");
  NetworkManager& n = networkObject.AddComponent<NetworkManager>();
  n.httpClient = in.http;
  n.gameStateSO = in.gameState;
  n.playerPrefSO = in.playerPrefs;
  // Menus are known here only by id: the message menu and the blocker are opened and closed
  // through the menu channels below.
  n.messageMenuID = in.messageMenuID;
  n.blockerID = in.blockerID;
  n.networkSendPinSuccessEvent = channels.networkSendPinSuccessEvent;
  n.networkAuthSuccessEvent = channels.networkAuthSuccessEvent;
  n.networkPreloadSuccessEvent = channels.networkPreloadSuccessEvent;
  n.networkPreloadFailEvent = channels.networkPreloadFailEvent;
  n.networkSaveMeSuccessEvent = channels.networkSaveMeSuccessEvent;
  n.openMenuEvent = channels.openMenuEvent;
  n.closeMenuEvent = channels.closeMenuEvent;
  n.openMenuWithDataEvent = channels.openMenuWithDataEvent;
  n.preloadDataEvent = channels.preloadDataEvent;
  n.refreshPlayerInfoEvent = channels.refreshPlayerInfoEvent;
  // With an empty address this whole block is skipped: no server URL is set and the environment is
  // left to the game state.
  if (!in.developmentServer.empty()) {
    n.SetServerUrl(ServerEnvEnum::Development, in.developmentServer);
    // The start-up's reset talks to Production; a development server given on the command line
    // takes its place before the first request.
    auto& listener = networkObject.AddComponent<GameEventListener>();
    listener.SetGameEvent(channels.initManagerEvent);
    // Copied to a local so that the lambda captures the pointer itself and not the inputs, which
    // may be gone when the event fires.
    GameStateSO* gameState = in.gameState;
    listener.GetResponse().Add(
        gameState, [gameState] { gameState->SetCurrentServerEnv(ServerEnvEnum::Development); });
  }
  // The listener type follows the channel's payload: one bool for the four requests from here on,
  // then two strings for Login, one for SendPin and three for Auth. A handler whose parameters
  // change needs its listener and channel changed with it.
  AnswerTyped<BoolGameEventListener>(networkObject, channels.networkGetVersionEvent, &n,
                                     &NetworkManager::GetVersion);
  AnswerTyped<BoolGameEventListener>(networkObject, channels.networkRefreshTokenEvent, &n,
                                     &NetworkManager::RefreshToken);
  AnswerTyped<BoolGameEventListener>(networkObject, channels.networkGetMeEvent, &n,
                                     &NetworkManager::GetMe);
  AnswerTyped<BoolGameEventListener>(networkObject, channels.networkSaveMeEvent, &n,
                                     &NetworkManager::SaveMe);
  AnswerTyped<StringStringGameEventListener>(networkObject, channels.networkLoginEvent, &n,
                                             &NetworkManager::Login);
  AnswerTyped<StringGameEventListener>(networkObject, channels.networkSendPhonePinEvent, &n,
                                       &NetworkManager::SendPin);
  AnswerTyped<StringStringStringGameEventListener>(networkObject, channels.networkAuthEvent, &n,
                                                   &NetworkManager::Auth);
  return n;
}

}  // namespace game
