#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/gameplay/ServerEnvEnum.h"

namespace engine {
class HttpClient;
struct HttpRequest;
struct HttpResponse;
}  // namespace engine

namespace game {

class BoolGameEvent;
class GameEvent;
class GameStateSO;
class PlayerPrefSO;
class StringGameEvent;
class StringStringBoolGameEvent;
class StringVariable;

// The one component that talks to the game's server under "/api/v1/": the required version, the
// phone login, the PIN request, the PIN check (auth), the token refresh, and reading and writing
// the server's copy of the record. Each operation answers a channel; each outcome raises
// channels and updates the game state and the preference store. A request in the foreground
// shows the blocker while it runs and a failure opens the message box; one in the background
// shows nothing and a failure raises the preload-failed channel. Requests run side by side and
// their completions run as their replies arrive, on the main thread.
//
// A reply that does not read as the record expected counts as a failure without a server error;
// a completion step that throws is logged, counted as such a failure, and the blocker still
// closes. Without a server address (or an HTTP client) every request fails at once: the game
// plays offline.
class NetworkManager : public engine::Component {
 public:
  static constexpr std::string_view PLATFORM_NAME = "android";
  // The longest server message shown to the player, in characters.
  static constexpr std::size_t MAX_MESSAGE_CHARACTERS = 200;

  bool enableNetworkDebugLog = false;
  engine::HttpClient* httpClient = nullptr;
  GameStateSO* gameStateSO = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  const StringVariable* messageMenuID = nullptr;
  const StringVariable* blockerID = nullptr;
  GameEvent* networkSendPinSuccessEvent = nullptr;
  GameEvent* networkAuthSuccessEvent = nullptr;
  BoolGameEvent* networkPreloadSuccessEvent = nullptr;
  GameEvent* networkPreloadFailEvent = nullptr;
  GameEvent* networkSaveMeSuccessEvent = nullptr;
  StringGameEvent* openMenuEvent = nullptr;
  StringGameEvent* closeMenuEvent = nullptr;
  StringStringBoolGameEvent* openMenuWithDataEvent = nullptr;
  BoolGameEvent* preloadDataEvent = nullptr;
  GameEvent* refreshPlayerInfoEvent = nullptr;

  // Staging and production come from the build's settings (empty unless set); development from
  // the scene (the command line's server).
  NetworkManager();
  void SetServerUrl(ServerEnvEnum env, std::string baseAddress);
  // The base address of the environment in use; empty when the game plays offline.
  const std::string& basePath() const;

  void Start() override;

  void GetVersion(bool isLoadInBackground);
  void RefreshToken(bool isLoadInBackground);
  void GetMe(bool isLoadInBackground);
  void SaveMe(bool isSaveInBackground);
  void Login(std::string_view platform, std::string_view platformUserId);
  void SendPin(std::string_view phone);
  void Auth(std::string_view platform, std::string_view platformUserId, std::string_view pin);

  // A server message as the player may see it: control characters removed, at most
  // MAX_MESSAGE_CHARACTERS characters (whole UTF-8 characters; broken bytes dropped).
  static std::string PlainMessage(std::string_view message);

 private:
  // What a completion does with a successful reply's body: false when the body does not read as
  // the record expected (a failure without a server error); a throw counts the same.
  using SuccessStep = std::function<bool(const std::string& body)>;

  void Send(engine::HttpRequest request, bool isBackground, SuccessStep onSuccess);
  // The login and PIN requests: a foreground POST whose LoginResponse means a PIN is on its way.
  void RequestPin(std::string_view path, std::string jsonBody);
  void Complete(const engine::HttpResponse& response, bool isBackground,
                const SuccessStep& onSuccess);
  engine::HttpRequest Request(std::string_view method, std::string_view path, bool bearer) const;
  // errorBody: the failed reply's body; none when there is nothing of the server's to read.
  void HandleError(const std::optional<std::string>& errorBody, bool isPreloadInBackground);
  void OpenBlocker(bool isBackground);
  void CloseBlocker();
  void Raise(GameEvent* channel);
  void Raise(BoolGameEvent* channel, bool payload);

  std::map<ServerEnvEnum, std::string> serverUrls;
};

}  // namespace game
