/*
 * Drives the network manager against a fake HTTP client and compares the requests it sends, the
 * events it raises, the state it stores and the lines it logs. A request waits in the fake until
 * the test answers it, so a test can look at or change the state while a call is under way.
 * Listeners write every event into one list of text lines, which makes the order across channels
 * comparable. The fixture wires all this up before each test. The last test needs none of it and
 * checks only how server text is cleaned and cut.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/BoolGameEventListener.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringStringBoolGameEvent.h"
#include "game/core/StringStringBoolGameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/network/NetworkManager.h"
#include "game/ui/localization/StringExtension.h"
#include "protocol/TokenModel.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::HttpOutcome;
using engine::HttpRequest;
using engine::HttpResponse;
using game::NetworkManager;
using game::StringExtension;

// The HTTP client's stand-in: keeps each request with its completion until the test answers.
class FakeHttpClient : public engine::HttpClient {
 public:
  // A request not yet answered; Reply takes it out of the list before calling its completion.
  struct Sent {
    HttpRequest request;
    Completion completion;
  };
  // Does not call the completion, so no answer can arrive inside the call that sent the request.
  void Send(HttpRequest request, Completion completion) override {
    sent.push_back({std::move(request), std::move(completion)});
  }
  std::size_t inFlight() const override { return sent.size(); }
  void SetDebugLog(bool enabled) override { debugLog = enabled; }

  // Completes the oldest request still waiting.
  void Reply(HttpOutcome outcome, long status, std::string body) {
    // Guards front() on an empty list. A failed ASSERT leaves only this helper, so the calling
    // test goes on with the failure recorded.
    ASSERT_FALSE(sent.empty());
    // Moved out and erased before the completion runs, because a completion that sends another
    // request would push into the same vector and could move its elements.
    Sent next = std::move(sent.front());
    sent.erase(sent.begin());
    HttpResponse response;
    response.outcome = outcome;
    response.status = status;
    response.body = std::move(body);
    next.completion(response);
  }
  void Ok(std::string body) { Reply(HttpOutcome::Success, 200, std::move(body)); }

  std::vector<Sent> sent;
  bool debugLog = true;
};

constexpr const char* BASE = "http://127.0.0.1:9002";

// A server client on the fake transport with every channel it raises recorded in order.
class NetworkCase : public ::testing::Test {
 protected:
  NetworkCase()
      : store(dir.path()),
        credentials(dir.path()),
        gameState(engine.assets().Create<game::GameStateSO>("GameStateSO")),
        prefs(engine.assets().Create<game::PlayerPrefSO>("PlayerPrefSO")) {
    // Keeps the errors these tests provoke out of the console output.
    engine::Log::SetEcho(false);
    prefs.Attach(store, credentials);
    prefs.ResetState();
    // The batch stays open until the constructor ends, so all components are added and get their
    // fields within it.
    engine::Scene::Batch batch(engine.scene());
    holder = &engine.scene().CreateObject("NetworkManager");
    network = &holder->AddComponent<NetworkManager>();
    NetworkManager& n = *network;
    n.httpClient = &http;
    n.gameStateSO = &gameState;
    n.playerPrefSO = &prefs;
    n.messageMenuID = &Id("MessageMenu");
    n.blockerID = &Id("Blocker");
    n.networkSendPinSuccessEvent = &Plain("sendPinSuccess");
    n.networkAuthSuccessEvent = &Plain("authSuccess");
    n.networkPreloadFailEvent = &Plain("preloadFail");
    n.networkSaveMeSuccessEvent = &Plain("saveMeSuccess");
    n.refreshPlayerInfoEvent = &Plain("refreshPlayerInfo");
    n.networkPreloadSuccessEvent = &Flagged("preloadSuccess");
    n.preloadDataEvent = &Flagged("preloadData");
    n.openMenuEvent = &Named("open");
    n.closeMenuEvent = &Named("close");
    // Wired by hand because the helpers below cover channels with no argument, one flag or one
    // text, and this one carries an id, a text and a flag.
    auto& message = engine.assets().Create<game::StringStringBoolGameEvent>("openMenuWithData");
    auto& listener = holder->AddComponent<game::StringStringBoolGameEventListener>();
    listener.Event = &message;
    listener.Response.Add([this](std::string_view id, std::string_view text, bool close) {
      raised.push_back("message " + std::string(id) + " " + std::string(text) +
                       (close ? " closable" : " fixed"));
    });
    n.openMenuWithDataEvent = &message;
    // The trailing slash is deliberate: the expected URLs are BASE plus a path that begins with a
    // slash, so the manager has to drop this one.
    n.SetServerUrl(game::ServerEnvEnum::Production, std::string(BASE) + "/");
  }

  // The asset is named with an added "ID", while its value stays bare; the value is what the
  // events carry, as in "open Blocker".
  const game::StringVariable& Id(const char* value) {
    auto& id = engine.assets().Create<game::StringVariable>(std::string(value) + "ID");
    id.SetValue(value);
    return id;
  }
  // The lambda keeps the pointer and not a copy of the text, so the name has to outlive the
  // fixture. The string literals passed in the constructor do.
  game::GameEvent& Plain(const char* name) {
    auto& channel = engine.assets().Create<game::GameEvent>(name);
    auto& listener = holder->AddComponent<game::GameEventListener>();
    listener.SetGameEvent(&channel);
    listener.GetResponse().Add([this, name] { raised.emplace_back(name); });
    return channel;
  }
  // The recorded line tells the flag's value, for example "preloadSuccess background" for true.
  game::BoolGameEvent& Flagged(const char* name) {
    auto& channel = engine.assets().Create<game::BoolGameEvent>(name);
    auto& listener = holder->AddComponent<game::BoolGameEventListener>();
    listener.Event = &channel;
    listener.Response.Add([this, name](bool background) {
      raised.push_back(std::string(name) + (background ? " background" : " foreground"));
    });
    return channel;
  }
  game::StringGameEvent& Named(const char* name) {
    auto& channel = engine.assets().Create<game::StringGameEvent>(name);
    auto& listener = holder->AddComponent<game::StringGameEventListener>();
    listener.Event = &channel;
    // The inner parentheses build a std::string first; name + " " alone would add two character
    // pointers and not compile.
    listener.Response.Add(
        [this, name](std::string_view id) { raised.push_back(name + (" " + std::string(id))); });
    return channel;
  }

  // The expiry lies far in the future, so the token counts as valid whenever the tests run.
  // Calling this again puts back a token that a reply has dropped.
  void HoldValidToken(const std::string& token = "tok-secret") {
    protocol::TokenModel model;
    model.token = token;
    model.expire = "2999-01-01T00:00:00Z";
    prefs.SetAccessToken(model);
  }
  // Looks the expected text up by its key, so the tests do not repeat the translated wording.
  static std::string Message(const char* key) { return StringExtension::Translate(key); }

  // Members are built in the order of declaration, and the constructor relies on it: the directory
  // comes before the two stores that use its path, and the engine before the two references to
  // assets it creates.
  testing_support::TempDir dir;
  engine::Engine engine;
  engine::KeyValueStore store;
  engine::FileCredentialStore credentials;
  game::GameStateSO& gameState;
  game::PlayerPrefSO& prefs;
  FakeHttpClient http;
  engine::GameObject* holder = nullptr;
  NetworkManager* network = nullptr;
  std::vector<std::string> raised;
};

TEST_F(NetworkCase, EachOperationSendsItsRequest) {
  HoldValidToken();
  // Without this flag SaveMe raises preloadData and sends nothing, which would leave the list one
  // request short.
  gameState.isPreloaded = true;
  network->GetVersion(true);
  network->RefreshToken(true);
  network->GetMe(false);
  network->SaveMe(true);
  network->Login("mobile", "65-812");
  network->SendPin("65-812");
  // The space after the PIN is on purpose: the expected body shows that it is sent unchanged.
  network->Auth("mobile", "65-812", "1234 ");
  struct Expected {
    const char* method;
    const char* path;
    bool bearer;
    // Null means the body is not compared in the loop; the body of the PUT is checked on its own
    // at the end.
    const char* body;
  };
  const std::vector<Expected> expected = {
      {"GET", "/api/v1/app/version/android", false, nullptr},
      {"GET", "/api/v1/refresh_token", true, nullptr},
      {"GET", "/api/v1/me", true, nullptr},
      {"PUT", "/api/v1/me", true, nullptr},
      {"POST", "/api/v1/users/login", false,
       R"({"platform":"mobile","platform_user_id":"65-812","pin":""})"},
      {"POST", "/api/v1/users/phone_pin", false, R"({"phone":"65-812"})"},
      {"POST", "/api/v1/auth", false,
       R"({"platform":"mobile","platform_user_id":"65-812","pin":"1234 "})"},
  };
  // Has to stop the test on a mismatch, because the loop indexes both lists with the same i.
  // Nothing has been answered, so the requests still stand in the order of the calls.
  ASSERT_EQ(http.sent.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const HttpRequest& r = http.sent[i].request;
    SCOPED_TRACE(r.url);
    EXPECT_EQ(r.method, expected[i].method);
    EXPECT_EQ(r.url, std::string(BASE) + expected[i].path);
    // The token is held during all seven calls, so false here shows that the version, login, PIN
    // and auth requests leave it out.
    const bool bearer = !r.headers.empty() && r.headers[0].first == "Authorization" &&
                        r.headers[0].second == "Bearer tok-secret";
    EXPECT_EQ(bearer, expected[i].bearer);
    if (expected[i].body != nullptr) {
      EXPECT_EQ(r.jsonBody.value_or(""), expected[i].body);
    }
  }
  // Index 3 is the SaveMe request.
  EXPECT_NE(http.sent[3].request.jsonBody.value_or("").find("\"skins\""), std::string::npos)
      << "the save sends the local record";
}

TEST_F(NetworkCase, ErrorRepliesChooseTheMessageAndOnlyARefusalDropsTheToken) {
  struct Case {
    const char* name;
    HttpOutcome outcome;
    long status;
    std::string body;
    std::string message;
    bool tokenDropped;
  };
  const std::vector<Case> cases = {
      {"unreachable", HttpOutcome::TransportError, 0, "", Message("Unable Connect Server"), false},
      {"401 without body", HttpOutcome::StatusError, 401, "", Message("Unable Connect Server"),
       false},
      {"body not JSON", HttpOutcome::StatusError, 500, "<html>", Message("Unable Connect Server"),
       false},
      {"body of wrong types", HttpOutcome::StatusError, 500, R"({"err_code":"x","message":3})",
       Message("Unable Connect Server"), false},
      {"err_code 401", HttpOutcome::StatusError, 400, R"({"err_code":401,"message":"expired"})",
       Message("Unauthorized"), true},
      {"user_unauthorized", HttpOutcome::StatusError, 403,
       R"({"err_code":7,"message":"user_unauthorized"})", Message("Unauthorized"), true},
      {"empty message", HttpOutcome::StatusError, 500, R"({"err_code":500,"message":""})",
       Message("Server error has occured"), false},
      {"server message", HttpOutcome::StatusError, 200, R"({"err_code":422,"message":"Bad PIN"})",
       "Bad PIN", false},
      {"message with controls", HttpOutcome::StatusError, 422,
       "{\"err_code\":422,\"message\":\"Bad\\nPIN\\u0007!\"}", "BadPIN!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool background : {true, false}) {
      // Needed in each round, because a refusal in the round before has dropped the token.
      HoldValidToken();
      raised.clear();
      engine::LogCapture log;
      network->GetMe(background);
      http.Reply(c.outcome, c.status, c.body);
      // A background failure raises preloadFail and shows no dialog. In the foreground the message
      // comes between the blocker's opening and closing. The blocker is closed in both, even where
      // it was not opened.
      const std::vector<std::string> want =
          background ? std::vector<std::string>{"preloadFail", "close Blocker"}
                     : std::vector<std::string>{"open Blocker",
                                                "message MessageMenu " + c.message + " closable",
                                                "close Blocker"};
      EXPECT_EQ(raised, want);
      // The message is logged in the background too, where no menu shows it.
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
      EXPECT_EQ(prefs.IsAccessTokenValid(), !c.tokenDropped);
      EXPECT_FALSE(gameState.tempServerUserModel.has_value());
      // The player sees only the general "Unauthorized", so the server's own wording has to be
      // found in the log.
      if (c.tokenDropped) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "expired") ||
                    log.Contains(engine::LogLevel::Info, "user_unauthorized"));
      }
    }
  }
}

TEST_F(NetworkCase, SuccessRepliesFillTheStateAndRepliesThatDoNotReadAreFailures) {
  network->GetVersion(true);
  http.Ok(R"({"version":"1.2.0"})");
  EXPECT_EQ(gameState.serverRequiredVersion, "1.2.0");
  EXPECT_EQ(raised, (std::vector<std::string>{"preloadSuccess background", "close Blocker"}));

  // A version the server left empty is still an answer: the chain must not ask again.
  gameState.serverRequiredVersion.reset();
  network->GetVersion(false);
  http.Ok("{}");
  // An unset value would not equal "", so this proves that the answer was stored although it
  // carried no version.
  EXPECT_EQ(gameState.serverRequiredVersion, "");

  HoldValidToken();
  network->RefreshToken(true);
  http.Ok(R"({"code":200,"expire":"2999-06-01T00:00:00Z","token":"fresh"})");
  EXPECT_EQ(prefs.AccessToken(), "fresh");
  EXPECT_TRUE(prefs.isRefreshedToken());

  network->GetMe(true);
  http.Ok(R"({"id":4,"gold":9000,"unlocked_stage":7,"save_id":"B"})");
  ASSERT_TRUE(gameState.tempServerUserModel.has_value());
  // The unsaved server record is kept apart in the game state; GetMe fills this temporary model.
  EXPECT_EQ(gameState.tempServerUserModel->gold, 9000);

  // All of these arrive as HTTP successes, so the failure comes from reading the body: empty, not
  // an object, cut short, or an object with a field of the wrong type.
  for (const std::string body :
       {"", "null", "[]", "\"text\"", "{", R"({"gold":"lots"})", R"({"skins":{}})"}) {
    SCOPED_TRACE(body);
    // Clears what an earlier reply stored, so an empty model afterwards shows that this body
    // filled nothing.
    gameState.tempServerUserModel.reset();
    raised.clear();
    network->GetMe(false);
    http.Ok(body);
    EXPECT_FALSE(gameState.tempServerUserModel.has_value());
    EXPECT_EQ(raised, (std::vector<std::string>{
                          "open Blocker",
                          "message MessageMenu " + Message("Unable Connect Server") + " closable",
                          "close Blocker"}));
  }
}

TEST_F(NetworkCase, SaveMeSendsOnlyWithATokenAfterThePreloadAndNotWhileTheChoiceIsPending) {
  network->SaveMe(true);
  EXPECT_TRUE(raised.empty()) << "no token: nothing at all";
  EXPECT_TRUE(http.sent.empty());

  HoldValidToken();
  network->SaveMe(false);
  // With a token but no preload, the save asks for the preload instead. The event says background
  // although the save was a foreground one.
  EXPECT_EQ(raised, (std::vector<std::string>{"preloadData background"}));
  EXPECT_TRUE(http.sent.empty());

  gameState.isPreloaded = true;
  gameState.isSyncChoicePending = true;
  raised.clear();
  // While the choice is pending the call ends without an event or a request, and the record stays
  // marked as unsaved.
  network->SaveMe(false);
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(http.sent.empty());
  EXPECT_TRUE(prefs.HasLocalUnsavedChanges());

  gameState.isSyncChoicePending = false;
  // Gives the record values that differ from the coming reply, so it shows which side wins for
  // each field.
  prefs.userModel().gold = 100;
  prefs.userModel().save_id = "LOCAL";
  prefs.SaveUserInPlayerPref();
  network->SaveMe(false);
  ASSERT_EQ(http.sent.size(), 1u);
  http.Ok(R"({"id":9,"gold":120,"save_id":"SERVER","skins":[1,2]})");
  // A foreground save reports success, then asks for the player's display to be refreshed, and
  // closes the blocker last.
  EXPECT_EQ(raised, (std::vector<std::string>{"open Blocker", "saveMeSuccess", "refreshPlayerInfo",
                                              "close Blocker"}));
  // Gold was not changed locally after the request left, so the server's 120 replaces the local
  // 100.
  EXPECT_EQ(prefs.userModel().gold, 120);
  EXPECT_EQ(prefs.userModel().id, 9);
  EXPECT_EQ(prefs.userModel().save_id, "LOCAL") << "the local save id stays";
}

TEST_F(NetworkCase, ASaveReplyNeverTakesBackGoldSavedWhileItRan) {
  HoldValidToken();
  gameState.isPreloaded = true;
  prefs.userModel().gold = 100;
  prefs.SaveUserInPlayerPref();
  network->SaveMe(true);
  prefs.userModel().gold = 250;  // a level completed while the save was on its way
  prefs.SaveUserInPlayerPref();
  // Sent while the first save is still unanswered; two saves may be in flight together.
  network->SaveMe(true);
  ASSERT_EQ(http.sent.size(), 2u);
  // Answers the first save, which carried 100. The local gold is 250 by now, so the reply must
  // neither lower it nor mark the record as saved.
  http.Ok(R"({"id":9,"gold":100})");
  EXPECT_EQ(prefs.userModel().gold, 250);
  EXPECT_TRUE(prefs.HasLocalUnsavedChanges());
  // Answers the second save, sent after the change, so its values match the local record.
  http.Ok(R"({"id":9,"gold":250})");
  EXPECT_EQ(prefs.userModel().gold, 250);
  EXPECT_EQ(prefs.userModel().id, 9);
  EXPECT_EQ(raised, (std::vector<std::string>{"close Blocker", "close Blocker"}))
      << "background saves raise no success";
}

TEST_F(NetworkCase, LoginPinAndAuthReportTheirChannels) {
  network->Login("mobile", "65-812");
  http.Ok(R"({"status":1})");
  // A successful login raises the same event as a sent PIN, not authSuccess.
  EXPECT_EQ(raised, (std::vector<std::string>{"open Blocker", "sendPinSuccess", "close Blocker"}));

  raised.clear();
  network->SendPin("65-812");
  http.Ok("{}");
  EXPECT_EQ(raised, (std::vector<std::string>{"open Blocker", "sendPinSuccess", "close Blocker"}));

  HoldValidToken();
  raised.clear();
  network->SendPin("65-812");
  EXPECT_EQ(raised, (std::vector<std::string>{"sendPinSuccess", "open Blocker"}))
      << "a valid token raises success before the request";
  // Reply serves the oldest request first, so this one must be answered before Auth or it would
  // receive the token meant for that.
  http.Ok("{}");

  // Drops the held token, so the valid one found below can only come from the Auth reply.
  prefs.SetAccessToken(std::nullopt);
  raised.clear();
  network->Auth("mobile", "65-812", "1234");
  http.Ok(R"({"code":200,"expire":"2999-01-01T00:00:00Z","token":"new-token"})");
  EXPECT_EQ(raised, (std::vector<std::string>{"open Blocker", "authSuccess", "close Blocker"}));
  EXPECT_TRUE(prefs.IsAccessTokenValid());
  EXPECT_EQ(prefs.AccessToken(), "new-token");
}

TEST_F(NetworkCase, AThrowingResponseIsLoggedAndTheBlockerStillCloses) {
  {
    engine::Scene::Batch batch(engine.scene());
    auto& thrower = holder->AddComponent<game::BoolGameEventListener>();
    // Joins the recording listener on the same channel, so raising the success event meets the
    // exception.
    thrower.Event = network->networkPreloadSuccessEvent;
    thrower.Response.Add([](bool) { throw std::runtime_error("step broke"); });
  }
  engine::LogCapture log;
  network->GetVersion(false);
  http.Ok(R"({"version":"1.0"})");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "step broke"));
  // Only the last line is compared, so the test does not depend on whether the recording listener
  // runs before the throwing one.
  EXPECT_EQ(raised.back(), "close Blocker");
}

TEST_F(NetworkCase, WithoutAnAddressEveryRequestFailsAtOnceAndQuietlyInTheBackground) {
  // Replaces the fixture's address with an empty one for the environment in use.
  network->SetServerUrl(game::ServerEnvEnum::Production, "");
  network->GetVersion(true);
  EXPECT_TRUE(http.sent.empty());
  // No Reply was needed: the failure is raised within the call itself.
  EXPECT_EQ(raised, (std::vector<std::string>{"preloadFail", "close Blocker"}));

  // A development address is used once the game talks to that environment.
  network->SetServerUrl(game::ServerEnvEnum::Development, "http://127.0.0.1:9100//");
  gameState.SetCurrentServerEnv(game::ServerEnvEnum::Development);
  network->GetVersion(true);
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].request.url, "http://127.0.0.1:9100/api/v1/app/version/android");
}

TEST(NetworkMessage, PlainTextWithoutControlsAndAtMostTwoHundredCharacters) {
  // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
  // and "d" is one. Tab, line breaks and the delete character vanish without a space in their
  // place.
  EXPECT_EQ(NetworkManager::PlainMessage("a\tb\r\nc\x7f"
                                         "d"),
            "abcd");
  // The byte 0xff cannot occur in UTF-8 and is dropped, while the leading space after it stays:
  // the text is not trimmed.
  EXPECT_EQ(NetworkManager::PlainMessage("\xff ok"), " ok");
  const std::string chinese = "进度";
  // Grows to 150 × 2 = 300 characters of three bytes each, 900 bytes in all.
  std::string longText;
  for (int i = 0; i < 150; ++i) {
    longText += chinese;
  }
  const std::string cut = NetworkManager::PlainMessage(longText);
  // The limit counts characters, not bytes: 200 × 3 = 600 bytes remain, with no character cut in
  // half.
  EXPECT_EQ(cut.size(), 200u * 3) << "200 whole characters";
  EXPECT_EQ(NetworkManager::PlainMessage(std::string(500, 'x')).size(), 200u);
}

}  // namespace
