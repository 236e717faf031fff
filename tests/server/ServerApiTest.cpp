/*
 * Checks the HTTP API of a running server from outside, by status codes, reply bodies and stored
 * state. Each test gets its own server and empty SQLite database from ServerFixture, logs its
 * players in for tokens and sends requests with them. Where a test needs time to pass, it moves
 * expires_at in the tokens table through db instead of waiting. GOOD_RECORD is the valid save that
 * the tests copy and alter, so a refusal can be traced to the altered field.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace server_test {
namespace {

using nlohmann::json;

// Must satisfy every check the server makes on a PUT. PUT ignores the id and name, so any player
// can send it, and the empty name is also what the server returns for these players. The long
// updated_at has to come back character for character.
const json GOOD_RECORD = {{"id", 0},
                          {"name", ""},
                          {"gold", 1200},
                          {"unlocked_stage", 7},
                          {"save_id", "abcdEFGH12345678"},
                          {"updated_at", "2021-03-04T17:06:07.1234567+08:00"},
                          {"user_identities", json::array()},
                          {"current_skin_id", 2},
                          {"skins", {1, 2}}};

json WithGold(json record, int gold) {
  record["gold"] = gold;
  return record;
}

using ServerApi = ServerFixture;

TEST_F(ServerApi, TheSevenRequestsAnswerWithTheGamesRecords) {
  ApiReply version = client->Get("/api/v1/app/version/android");
  EXPECT_EQ(version.status, 200);
  // The three adjacent literals are joined at compile time, so SKYLEAP_VERSION has to be a string
  // literal itself. The body is compared as text, so extra spaces would fail too.
  EXPECT_EQ(version.body, R"({"version":")" SKYLEAP_VERSION R"("})");

  // Login and PIN requests: the PIN goes to the sender, never into the reply.
  ApiReply login =
      client->Post("/api/v1/users/login",
                   {{"platform", "mobile"}, {"platform_user_id", "65-12345812"}, {"pin", ""}});
  EXPECT_EQ(login.status, 200);
  EXPECT_EQ(login.Json()["pin"], "");
  // The server prints the PIN beside the masked number: 65-12345812 keeps its prefix and last
  // three digits and becomes 65-*****812.
  const std::string pin = server->PinFor("65-*****812");
  ASSERT_EQ(pin.size(), 6u);
  EXPECT_EQ(login.body.find(pin), std::string::npos);

  ApiReply auth = client->Post(
      "/api/v1/auth", {{"platform", "mobile"}, {"platform_user_id", "65-12345812"}, {"pin", pin}});
  ASSERT_EQ(auth.status, 200) << auth.body;
  const std::string token = auth.Json()["token"];
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(auth.Json()["expire"].get<std::string>().back(), 'Z');

  ApiReply me = client->Get("/api/v1/me", token);
  ASSERT_EQ(me.status, 200);
  // A new player owns skin 1 alone and has it selected.
  EXPECT_EQ(me.Json()["skins"], json({1}));
  EXPECT_EQ(me.Json()["current_skin_id"], 1);
  EXPECT_EQ(me.Json()["user_identities"][0]["masked_platform_user_id"], "65-*****812");
  const std::int64_t id = me.Json()["id"];
  EXPECT_NE(id, 0);

  // PUT takes the player's own fields and ignores id, name and identities.
  json record = GOOD_RECORD;
  record["id"] = id + 100;
  record["name"] = "someone else";
  record["user_identities"] = {{{"id", 9}, {"masked_platform_user_id", "1-***999"}}};
  ApiReply put = client->Put("/api/v1/me", record, token);
  ASSERT_EQ(put.status, 200) << put.body;
  // Built from GOOD_RECORD and not from what was sent, so an ignored field that got through would
  // show: the name must still be empty, not "someone else", and the id must be the player's own.
  json expected = GOOD_RECORD;
  expected["id"] = id;
  expected["user_identities"] = me.Json()["user_identities"];
  EXPECT_EQ(put.Json(), expected);
  EXPECT_EQ(client->Get("/api/v1/me", token).Json(), expected);

  ApiReply refreshed = client->Get("/api/v1/refresh_token", token);
  ASSERT_EQ(refreshed.status, 200);
  const std::string newToken = refreshed.Json()["token"];
  EXPECT_NE(newToken, token);
  EXPECT_EQ(client->Get("/api/v1/me", newToken).Json(), expected);

  // This takes a number not used above, since one that was just sent a PIN is refused another for
  // a while.
  ApiReply pinRequest = client->Post("/api/v1/users/phone_pin", {{"phone", "65-99990001"}});
  EXPECT_EQ(pinRequest.status, 200);
  EXPECT_FALSE(server->PinFor("65-*****001").empty());

  // Nothing secret in the log: neither PIN, token nor the full number.
  const std::string log = server->Output();
  EXPECT_EQ(log.find(token), std::string::npos);
  EXPECT_EQ(log.find("12345812"), std::string::npos);
}

TEST_F(ServerApi, OnlyARefusedTokenGets401WithTheGamesBody) {
  const std::string token = LogIn(1);
  ASSERT_FALSE(token.empty());
  const std::string expired = LogIn(2);
  // The database was empty, so the second player to log in has user_id 2.
  db->Exec("UPDATE tokens SET expires_at = 0 WHERE user_id = 2");
  const std::string refreshedAway = LogIn(3);
  ASSERT_EQ(client->Get("/api/v1/refresh_token", refreshedAway).status, 200);
  // The refreshed token's minute of grace has run out.
  db->Exec("UPDATE tokens SET expires_at = 0 WHERE expires_at < strftime('%s','now') + 61");

  // Each header differs from a good one in one way. The 64 a's have a real token's length but were
  // never issued, and the lower-case "bearer" carries a valid token, so the scheme is matched by
  // case.
  const std::string headers[] = {
      "",
      "Bearer",
      "Bearer garbage",
      "Bearer " + std::string(64, 'a'),
      "bearer " + token,
      "Basic " + token,
      "Bearer " + token + "x",
      "Bearer " + expired,
      "Bearer " + refreshedAway,
  };
  for (const std::string& header : headers) {
    for (const char* method : {"GET", "PUT"}) {
      // The body is a valid record, so a PUT can be refused only for its token.
      ApiReply reply = client->Send(method, "/api/v1/me", GOOD_RECORD.dump(), header);
      EXPECT_EQ(reply.status, 401) << method << " " << header;
      EXPECT_EQ(reply.body, UNAUTHORIZED);
    }
    ApiReply refresh = client->Send("GET", "/api/v1/refresh_token", "", header);
    EXPECT_EQ(refresh.status, 401) << header;
    EXPECT_EQ(refresh.body, UNAUTHORIZED);
  }
  // And other failures never are a 401.
  EXPECT_EQ(client->Put("/api/v1/me", {{"gold", -1}}, token).status, 422);
  EXPECT_EQ(client->Get("/api/v1/me", token).status, 200);
}

TEST_F(ServerApi, ARefreshedTokenStaysValidForOneMinuteOnly) {
  const std::string old = LogIn(1);
  ApiReply refreshed = client->Get("/api/v1/refresh_token", old);
  ASSERT_EQ(refreshed.status, 200);
  // A lost reply: the old token still works, even for another refresh.
  EXPECT_EQ(client->Get("/api/v1/me", old).status, 200);
  EXPECT_EQ(client->Get("/api/v1/refresh_token", old).status, 200);
  // MIN picks the old token, as the ones from the refreshes last longer. The lower bound of 50
  // leaves room for a slow run.
  const std::int64_t left = db->Number("SELECT MIN(expires_at) - strftime('%s','now') FROM tokens");
  EXPECT_GT(left, 50);
  EXPECT_LE(left, 60);
  // Ends the grace a second ago for the old token only, so the refreshed one must still work
  // below.
  db->Exec(
      "UPDATE tokens SET expires_at = strftime('%s','now') - 1 WHERE expires_at < "
      "strftime('%s','now') + 61");
  EXPECT_EQ(client->Get("/api/v1/me", old).status, 401);
  EXPECT_EQ(client->Get("/api/v1/me", refreshed.Json()["token"]).status, 200);
}

TEST_F(ServerApi, APutWritesOnlyTheCallersRecord) {
  const std::string alice = LogIn(1);
  const std::string bob = LogIn(2);
  const json bobBefore = client->Get("/api/v1/me", bob).Json();
  json record = GOOD_RECORD;
  // Alice sends Bob's id: the record written must follow from the token and not from the body.
  record["id"] = bobBefore["id"];
  client->Get("/api/v1/me", alice);
  ApiReply put = client->Put("/api/v1/me", record, alice);
  ASSERT_EQ(put.status, 200);
  EXPECT_NE(put.Json()["id"], bobBefore["id"]);
  EXPECT_EQ(client->Get("/api/v1/me", bob).Json(), bobBefore);
}

TEST_F(ServerApi, EveryBadRecordIs422AndStoresNothing) {
  const std::string token = LogIn(1);
  const json before = client->Get("/api/v1/me", token).Json();
  // Changes one field of a copy of GOOD_RECORD, so each refusal below has a single cause.
  auto with = [](const char* key, json value) {
    json r = GOOD_RECORD;
    r[key] = std::move(value);
    return r;
  };
  // The ids 1 to 257 are distinct and include the selected skin 2, so only the length of the list
  // can be at fault.
  json tooMany = GOOD_RECORD;
  tooMany["skins"] = json::array();
  for (int i = 1; i <= 257; ++i) {
    tooMany["skins"].push_back(i);
  }
  // Many of these lie just outside a rule: skin 3 is not among the owned 1 and 2, and the second
  // save_id has the right 16 characters but for the "!". 4294967296 is 2^32, which would become 0
  // if cut to 32 bits and then pass a range check.
  const json bad[] = {
      with("gold", -1),
      with("gold", "1200"),
      with("gold", 1.5),
      with("unlocked_stage", -1),
      with("unlocked_stage", 100001),
      with("unlocked_stage", 4294967296LL),
      with("skins", {1, 2, 2}),
      with("skins", {1, "2"}),
      with("current_skin_id", 3),
      with("save_id", "short"),
      with("save_id", "abcdEFGH1234567!"),
      with("updated_at", std::string(41, '1')),
      with("name", 5),
      tooMany,
      json::object(),
  };
  for (const json& record : bad) {
    ApiReply reply = client->Put("/api/v1/me", record, token);
    EXPECT_EQ(reply.status, 422) << record.dump();
    EXPECT_FALSE(reply.Json().value("message", "").empty()) << record.dump();
  }
  EXPECT_EQ(client->Get("/api/v1/me", token).Json(), before);
  // One player means one row, so the query gives a single number. It also shows a write that left
  // the visible fields alike.
  EXPECT_EQ(db->Number("SELECT version FROM users"), 1);
}

TEST_F(ServerApi, ATokenThatMissedANewerSaveIsRefusedWith409) {
  const std::string phone = LogIn(1);
  // The second login for the same number needs a new PIN, which the resend cool-down would refuse.
  ForgetPinSends();
  const std::string tablet = LogIn(1);
  ASSERT_FALSE(tablet.empty());
  // Both tokens have now read the same record. The server keeps what was read per token, not per
  // player, so the phone's saves make only the tablet's view out of date.
  client->Get("/api/v1/me", phone);
  client->Get("/api/v1/me", tablet);
  ASSERT_EQ(client->Put("/api/v1/me", GOOD_RECORD, phone).status, 200);
  // The phone may go on saving on top of its own save.
  ASSERT_EQ(client->Put("/api/v1/me", WithGold(GOOD_RECORD, 1300), phone).status, 200);

  ApiReply stale = client->Put("/api/v1/me", WithGold(GOOD_RECORD, 5), tablet);
  EXPECT_EQ(stale.status, 409);
  EXPECT_EQ(stale.Json()["message"],
            "Your progress changed on another device. Restart the game to choose which to keep.");
  EXPECT_EQ(client->Get("/api/v1/me", phone).Json()["gold"], 1300);
  // Having read the newer record, the tablet may replace it.
  client->Get("/api/v1/me", tablet);
  EXPECT_EQ(client->Put("/api/v1/me", WithGold(GOOD_RECORD, 5), tablet).status, 200);
  // The roles are now swapped: the tablet's save is one the phone has not read.
  EXPECT_EQ(client->Put("/api/v1/me", GOOD_RECORD, phone).status, 409);
}

}  // namespace
}  // namespace server_test
