/*
 * Sends the game's requests to its server and turns the replies into stored state and events. A
 * request method opens the blocker unless it runs in the background, builds the request and hands
 * Send a step for the reply. Complete runs that step, or HandleError when the request or the step
 * fails, and then closes the blocker. The server address comes from the game state's current
 * environment; without one the same path runs at once as a failure, which is offline play.
 */
#include "game/network/NetworkManager.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Utf8.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/GameEvent.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringStringBoolGameEvent.h"
#include "game/core/StringVariable.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/ui/localization/StringExtension.h"
#include "protocol/JsonReader.h"
#include "protocol/JsonRecord.h"
#include "protocol/LoginParams.h"
#include "protocol/LoginResponse.h"
#include "protocol/NetworkError.h"
#include "protocol/SendPhonePinParams.h"
#include "protocol/TokenModel.h"
#include "protocol/UserModel.h"
#include "protocol/VersionResponse.h"

#ifndef SKYLEAP_STAGING_SERVER
// An empty address is a valid setting: it makes Send take the offline path for this environment.
#define SKYLEAP_STAGING_SERVER ""
#endif
#ifndef SKYLEAP_PRODUCTION_SERVER
#define SKYLEAP_PRODUCTION_SERVER ""
#endif

namespace game {
namespace {

using protocol::JsonReader;
using protocol::JsonRecord;
using protocol::LoginParams;
using protocol::LoginResponse;
using protocol::NetworkError;
using protocol::SendPhonePinParams;
using protocol::TokenModel;
using protocol::UserModel;
using protocol::VersionResponse;

// Brings both slashes itself, so base addresses must not end in one and paths such as "me" must
// not start with one.
constexpr std::string_view API = "/api/v1/";

// The reply as the record R, or none when it is not a JSON object or a field has the wrong type:
// a reply that half reads is not trusted.
template <class R>
std::optional<R> ReadReply(std::string_view body) {
  const std::optional<nlohmann::json> value = JsonRecord::Parse(body, R::RECORD_NAME);
  if (!value || !value->is_object()) {
    return std::nullopt;
  }
  R record;
  // The reader counts problems while the record fills itself. The record is handed out only if
  // that count is still zero, so callers never see one that is partly filled.
  JsonReader reader(*value, std::string(R::RECORD_NAME));
  record.Read(reader);
  if (reader.problems() > 0) {
    return std::nullopt;
  }
  return record;
}

// Encodes one code point in one to four bytes: 0x41 stays one byte, 0xE9 becomes C3 A9 and 0x20AC
// becomes E2 82 AC. The lead byte tells the length and each following byte carries six bits.
// Expects a valid code point, as it makes no check of its own.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

NetworkManager::NetworkManager() {
  // Development has no built-in address and plays offline until SetServerUrl gives it one.
  serverUrls[ServerEnvEnum::Development] = "";
  serverUrls[ServerEnvEnum::Staging] = SKYLEAP_STAGING_SERVER;
  serverUrls[ServerEnvEnum::Production] = SKYLEAP_PRODUCTION_SERVER;
}

void NetworkManager::SetServerUrl(ServerEnvEnum env, std::string baseAddress) {
  // Strips every trailing slash, since the API prefix starts with one. An address made only of
  // slashes ends up empty and so means offline.
  while (!baseAddress.empty() && baseAddress.back() == '/') {
    baseAddress.pop_back();
  }
  serverUrls[env] = std::move(baseAddress);
}

// Looked up for each request, so a change of environment takes effect with the next one. It
// returns a reference, which is why the empty result is a static string and not a temporary.
const std::string& NetworkManager::basePath() const {
  static const std::string none;
  if (gameStateSO == nullptr) {
    return none;
  }
  const auto it = serverUrls.find(gameStateSO->CurrentServerEnv());
  return it != serverUrls.end() ? it->second : none;
}

void NetworkManager::Start() {
  enableNetworkDebugLog = false;
  // The client must be set before Start for the flag to reach it.
  if (httpClient != nullptr) {
    httpClient->SetDebugLog(enableNetworkDebugLog);
  }
}

// Prepares server text for the log and the message menu. The limit counts the code points kept,
// not bytes, and dropped ones use up none of it: "A", a line break and "B" give "AB" with a count
// of two.
std::string NetworkManager::PlainMessage(std::string_view message) {
  std::string out;
  std::size_t kept = 0;
  // Has no step of its own: Utf8::Next moves i past each character it decodes, also for those
  // skipped below.
  for (std::size_t i = 0; i < message.size() && kept < MAX_MESSAGE_CHARACTERS;) {
    const char32_t c = engine::Utf8::Next(message, i);
    // Covers the C0 and C1 control ranges, DEL, and the Unicode line and paragraph separators, so
    // the result stays on one line.
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
    if (control || c == 0xFFFD) {
      continue;
    }
    AppendUtf8(out, c);
    ++kept;
  }
  return out;
}

engine::HttpRequest NetworkManager::Request(std::string_view method, std::string_view path,
                                            bool bearer) const {
  engine::HttpRequest request;
  request.method = std::string(method);
  request.url = basePath() + std::string(API) + std::string(path);
  // Without a preference store the request goes out with no Authorization header.
  if (bearer && playerPrefSO != nullptr) {
    request.headers.emplace_back("Authorization", "Bearer " + playerPrefSO->AccessToken());
  }
  return request;
}

void NetworkManager::GetVersion(bool isLoadInBackground) {
  // Must come before Send: offline, Send completes before it returns, and a blocker opened
  // afterwards would have nothing to close it. The other request methods keep the same order.
  OpenBlocker(isLoadInBackground);
  Send(Request("GET", "app/version/" + std::string(PLATFORM_NAME), false), isLoadInBackground,
       [this, isLoadInBackground](const std::string& body) {
         const auto reply = ReadReply<VersionResponse>(body);
         if (!reply) {
           return false;
         }
         // The version is stored before the event is raised, so listeners can already read it.
         if (gameStateSO != nullptr) {
           gameStateSO->serverRequiredVersion = reply->version;
         }
         Raise(networkPreloadSuccessEvent, isLoadInBackground);
         return true;
       });
}

void NetworkManager::RefreshToken(bool isLoadInBackground) {
  OpenBlocker(isLoadInBackground);
  // The current token authorises the request for its own replacement.
  Send(Request("GET", "refresh_token", true), isLoadInBackground,
       [this, isLoadInBackground](const std::string& body) {
         const auto reply = ReadReply<TokenModel>(body);
         if (!reply) {
           return false;
         }
         if (playerPrefSO != nullptr) {
           playerPrefSO->SetAccessToken(*reply);
         }
         Raise(networkPreloadSuccessEvent, isLoadInBackground);
         return true;
       });
}

void NetworkManager::GetMe(bool isLoadInBackground) {
  OpenBlocker(isLoadInBackground);
  Send(Request("GET", "me", true), isLoadInBackground,
       [this, isLoadInBackground](const std::string& body) {
         auto reply = ReadReply<UserModel>(body);
         if (!reply) {
           return false;
         }
         // The server's record goes into a temporary slot and the player's local record is left
         // alone here.
         if (gameStateSO != nullptr) {
           gameStateSO->tempServerUserModel = std::move(*reply);
         }
         Raise(networkPreloadSuccessEvent, isLoadInBackground);
         return true;
       });
}

void NetworkManager::SaveMe(bool isSaveInBackground) {
  if (playerPrefSO == nullptr || gameStateSO == nullptr) {
    engine::Log::Error("The server client needs the game state and the preference store");
    return;
  }
  if (!playerPrefSO->IsAccessTokenValid() || !playerPrefSO->HasLocalUnsavedChanges()) {
    return;
  }
  // Asks for a background preload instead of saving. This call sends nothing, so the changes stay
  // unsaved until a later SaveMe.
  if (!gameStateSO->isPreloaded) {
    Raise(preloadDataEvent, true);
    return;
  }
  if (gameStateSO->isSyncChoicePending) {
    // The server's copy may hold what this one lacks: it stays until the player chose.
    engine::Log::Info("The record is kept unsaved until the player chooses which copy to keep");
    return;
  }
  engine::HttpRequest request = Request("PUT", "me", true);
  // The written text serves twice: as the request body and as a snapshot to compare with when the
  // reply arrives. Hence the copy on the next line before it is moved into the callback.
  std::string sent = JsonRecord::Write(playerPrefSO->userModel());
  request.jsonBody = sent;
  // Opened only after all the early returns above, which would otherwise leave it on screen.
  OpenBlocker(isSaveInBackground);
  Send(std::move(request), isSaveInBackground,
       [this, isSaveInBackground, sent = std::move(sent)](const std::string& body) {
         auto reply = ReadReply<UserModel>(body);
         if (!reply) {
           return false;
         }
         // Tells whether the record changed while the request ran. If 10 gold was sent and the
         // player has 15 by now, the texts differ and taking over the reply would lose 5 gold.
         if (JsonRecord::Write(playerPrefSO->userModel()) == sent) {
           playerPrefSO->InitUserWithServerData(std::move(*reply));
         } else {
           // Saved on the device while this request ran (gold from a later level): the newer
           // record stays, still unsaved, for the save that followed it.
           engine::Log::Info("The server saved an older record; the newer local one is kept");
         }
         // Raised whichever copy was kept, as the server did accept the save. A background save
         // finishes without events.
         if (!isSaveInBackground) {
           Raise(networkSaveMeSuccessEvent);
           Raise(refreshPlayerInfoEvent);
         }
         return true;
       });
}

// Leaves the pin unset; Auth later sends the same two fields together with the pin.
void NetworkManager::Login(std::string_view platform, std::string_view platformUserId) {
  LoginParams params;
  params.platform = std::string(platform);
  params.platform_user_id = std::string(platformUserId);
  RequestPin("users/login", JsonRecord::Write(params));
}

void NetworkManager::SendPin(std::string_view phone) {
  if (playerPrefSO != nullptr && playerPrefSO->IsAccessTokenValid()) {
    Raise(networkSendPinSuccessEvent);
  }
  SendPhonePinParams params;
  params.phone = std::string(phone);
  RequestPin("users/phone_pin", JsonRecord::Write(params));
}

// Shared by Login and SendPin, so both report success through the same event. The reply only has
// to read as a LoginResponse; its contents are not used.
void NetworkManager::RequestPin(std::string_view path, std::string jsonBody) {
  engine::HttpRequest request = Request("POST", path, false);
  request.jsonBody = std::move(jsonBody);
  OpenBlocker(false);
  Send(std::move(request), false, [this](const std::string& body) {
    if (!ReadReply<LoginResponse>(body)) {
      return false;
    }
    Raise(networkSendPinSuccessEvent);
    return true;
  });
}

void NetworkManager::Auth(std::string_view platform, std::string_view platformUserId,
                          std::string_view pin) {
  LoginParams params;
  params.platform = std::string(platform);
  params.platform_user_id = std::string(platformUserId);
  params.pin = std::string(pin);
  engine::HttpRequest request = Request("POST", "auth", false);
  request.jsonBody = JsonRecord::Write(params);
  OpenBlocker(false);
  Send(std::move(request), false, [this](const std::string& body) {
    const auto reply = ReadReply<TokenModel>(body);
    if (!reply) {
      return false;
    }
    if (playerPrefSO != nullptr) {
      // Stored before the event, so a listener can send a request with the new token straight
      // away.
      playerPrefSO->SetAccessToken(*reply);
    }
    Raise(networkAuthSuccessEvent);
    return true;
  });
}

void NetworkManager::Send(engine::HttpRequest request, bool isBackground, SuccessStep onSuccess) {
  if (httpClient == nullptr || basePath().empty()) {
    // No server to talk to: the request fails at once, as an unreachable server would.
    engine::Log::Info("No game server address: playing offline");
    engine::HttpResponse none;
    // Runs inside the caller's own call, so events and the message menu may come before the
    // request method returns.
    Complete(none, isBackground, onSuccess);
    return;
  }
  // The callback keeps a plain pointer to this manager, which must therefore live until the reply
  // arrives.
  httpClient->Send(std::move(request), [this, isBackground, onSuccess = std::move(onSuccess)](
                                           const engine::HttpResponse& response) {
    Complete(response, isBackground, onSuccess);
  });
}

// The single end of every request, online or offline. Failures are caught here so that control
// always reaches CloseBlocker for exceptions derived from std::exception.
void NetworkManager::Complete(const engine::HttpResponse& response, bool isBackground,
                              const SuccessStep& onSuccess) {
  try {
    if (!response.succeeded()) {
      HandleError(response.body, isBackground);
    } else if (!onSuccess(response.body)) {
      engine::Log::Warning("The server's reply does not read as the record expected");
      HandleError(std::nullopt, isBackground);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("A server reply's step failed: ") + e.what());
    // Reporting raises events as well, and a second exception must not skip closing the blocker.
    try {
      HandleError(std::nullopt, isBackground);
    } catch (const std::exception& again) {
      engine::Log::Error(std::string("Reporting a failed server reply failed: ") + again.what());
    }
  }
  CloseBlocker();
}

// The body is none when the failure lies on this side, such as an unreadable reply. That and a
// body which is no NetworkError both end in the connection message.
void NetworkManager::HandleError(const std::optional<std::string>& errorBody,
                                 bool isPreloadInBackground) {
  const std::optional<NetworkError> error =
      errorBody ? ReadReply<NetworkError>(*errorBody) : std::nullopt;
  std::string message;
  if (!error) {
    // The error code is read from the body, not from the HTTP status; either the code or the
    // message text is enough.
    message = StringExtension::Translate("Unable Connect Server");
  } else if (error->err_code == 401 || error->message == "user_unauthorized") {
    engine::Log::Info(PlainMessage(error->message));
    message = StringExtension::Translate("Unauthorized");
    if (playerPrefSO != nullptr) {
      // Drops the stored token, so SaveMe stops sending until a new one is set.
      playerPrefSO->SetAccessToken(std::nullopt);
    }
  } else if (const std::string plain = PlainMessage(error->message); !plain.empty()) {
    message = plain;
  } else {
    // Reached when the server's message is empty or had nothing printable left after cleaning.
    message = StringExtension::Translate("Server error has occured");
  }
  engine::Log::Error(message);
  // A background failure opens no menu and is told by event alone, also when the request was a
  // save. The log line above is written in both cases.
  if (isPreloadInBackground) {
    Raise(networkPreloadFailEvent);
  } else if (openMenuWithDataEvent != nullptr && messageMenuID != nullptr) {
    openMenuWithDataEvent->Raise(messageMenuID->Value, message, true);
  }
}

void NetworkManager::OpenBlocker(bool isBackground) {
  if (!isBackground && openMenuEvent != nullptr && blockerID != nullptr) {
    openMenuEvent->Raise(blockerID->Value);
  }
}

void NetworkManager::CloseBlocker() {
  if (closeMenuEvent != nullptr && blockerID != nullptr) {
    closeMenuEvent->Raise(blockerID->Value);
  }
}

// Event channels are optional: one that is not set is skipped, so callers need no check.
void NetworkManager::Raise(GameEvent* channel) {
  if (channel != nullptr) {
    channel->Raise();
  }
}

void NetworkManager::Raise(BoolGameEvent* channel, bool payload) {
  if (channel != nullptr) {
    channel->Raise(payload);
  }
}

}  // namespace game
