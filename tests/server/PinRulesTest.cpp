/*
 * Checks the limits on login PINs through the server's HTTP replies: how long a PIN lasts, how
 * many wrong tries it stands, and how often a new one may be sent. The tests ask for a PIN, look
 * it up in the server's output by the masked number and send it back. Instead of waiting, they
 * change times and counts in the database between requests, so the order of requests and edits
 * decides which limit is met.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace server_test {
namespace {

using nlohmann::json;

constexpr const char* PHONE = "65-12345812";
// PHONE with the first five of its eight digits starred; the two must be changed together, or
// PinFor is asked for another number.
constexpr const char* MASKED = "65-*****812";

class PinRules : public ServerFixture {
 protected:
  ApiReply AskPin(const std::string& phone = PHONE) {
    return client->Post("/api/v1/users/phone_pin", {{"phone", phone}});
  }
  ApiReply Auth(const std::string& pin, const std::string& phone = PHONE) {
    return client->Post("/api/v1/auth",
                        {{"platform", "mobile"}, {"platform_user_id", phone}, {"pin", pin}});
  }
  // A PIN that is surely not the one sent.
  std::string WrongPin() {
    const std::string pin = server->PinFor(MASKED);
    // Picks a second value in case the PIN sent happens to be 000000, so the result is a wrong PIN
    // in every case.
    return pin == "000000" ? "000001" : "000000";
  }
  // Moves every PIN sent so far `seconds` into the past.
  void Age(int seconds) {
    // Only send times move. The expiry of a PIN and the lock on a number are kept in other tables
    // and stay as they are.
    db->Exec("UPDATE pin_sends SET sent_at = sent_at - " + std::to_string(seconds));
  }
  std::int64_t Users() { return db->Number("SELECT COUNT(*) FROM users"); }
};

TEST_F(PinRules, APinWorksOnceAndNotAfterItsTenMinutes) {
  ASSERT_EQ(AskPin().status, 200);
  const std::string pin = server->PinFor(MASKED);
  EXPECT_EQ(Users(), 0) << "no user before the first right PIN";
  ASSERT_EQ(Auth(pin).status, 200);
  EXPECT_EQ(Users(), 1);
  ApiReply again = Auth(pin);
  EXPECT_EQ(again.status, 422);
  EXPECT_NE(again.Json()["message"].get<std::string>().find("ask for a new one"),
            std::string::npos);

  // One second past the minute's wait, so that a second PIN may be sent.
  Age(61);
  ASSERT_EQ(AskPin().status, 200);
  // Sets the expiry to the current second: a PIN is already refused at that moment, not just after
  // it.
  db->Exec("UPDATE challenges SET expires_at = strftime('%s','now')");
  EXPECT_EQ(Auth(server->PinFor(MASKED)).status, 422);
  EXPECT_EQ(Users(), 1) << "the second login found the same user";
}

TEST_F(PinRules, TheFifthWrongTryVoidsThePin) {
  ASSERT_EQ(AskPin().status, 200);
  const std::string pin = server->PinFor(MASKED);
  for (int i = 0; i < 4; ++i) {
    ApiReply wrong = Auth(WrongPin());
    EXPECT_EQ(wrong.status, 422);
    EXPECT_EQ(wrong.Json()["message"], "Wrong PIN. Please check it and try again.");
  }
  EXPECT_EQ(Auth(WrongPin()).Json()["message"],
            "Wrong PIN. This PIN is no longer valid; ask for a new one.");
  // Even the right PIN is refused once the fifth wrong try has voided it.
  EXPECT_EQ(Auth(pin).status, 422);
  EXPECT_EQ(Users(), 0);
  // Four wrong tries leave a PIN usable.
  Age(61);
  ASSERT_EQ(AskPin().status, 200);
  // Wrong tries count per PIN: this number now has nine in a row, but only four against the new
  // PIN.
  for (int i = 0; i < 4; ++i) {
    Auth(WrongPin());
  }
  EXPECT_EQ(Auth(server->PinFor(MASKED)).status, 200);
}

TEST_F(PinRules, TwentyWrongTriesInARowBlockTheNumberForADay) {
  ASSERT_EQ(AskPin().status, 200);
  // Starts the number at 19 wrong tries, so the one below is the twentieth. Getting there by
  // requests would take four PINs, as each is void after five tries.
  db->Exec("INSERT INTO phone_locks VALUES ('" + std::string(PHONE) + "', 19, 0)");
  ApiReply blocked = Auth(WrongPin());
  EXPECT_EQ(blocked.status, 429);
  EXPECT_EQ(blocked.Json()["message"],
            "Too many wrong PINs for this number. Try again in 24 hours.");
  // Takes the earlier send out of the minute and hour limits, so the 429 replies that follow come
  // from the block itself.
  Age(3600);
  EXPECT_EQ(AskPin().status, 429);
  // The block comes before the PIN check: the right PIN gets 429 here, not the 422 of a void one.
  EXPECT_EQ(Auth(server->PinFor(MASKED)).status, 429);
  // Other numbers are not touched.
  EXPECT_EQ(AskPin("65-777").status, 200);
}

TEST_F(PinRules, NewPinsWaitAMinuteAndComeFiveAnHour) {
  ASSERT_EQ(AskPin().status, 200);
  ApiReply soon = AskPin();
  EXPECT_EQ(soon.status, 429);
  // 60 seconds, or 59 when the clock ticked between the two requests.
  EXPECT_THAT(soon.Json()["message"].get<std::string>(),
              ::testing::MatchesRegex(
                  R"(A PIN was just sent to this number\. Try again in (59|60) seconds\.)"));
  for (int i = 0; i < 4; ++i) {
    Age(61);
    ASSERT_EQ(AskPin().status, 200) << i;
  }
  // The first of the five sends is now 5 x 61 = 305 seconds old and the latest 61, so the minute's
  // wait is over and only the hourly limit can refuse.
  Age(61);
  ApiReply hourly = AskPin();
  EXPECT_EQ(hourly.status, 429);
  EXPECT_NE(hourly.Json()["message"].get<std::string>().find("this hour. Try again in"),
            std::string::npos)
      << hourly.body;
  // Login asks count the same as PIN asks.
  EXPECT_EQ(client
                ->Post("/api/v1/users/login",
                       {{"platform", "mobile"}, {"platform_user_id", PHONE}, {"pin", ""}})
                .status,
            429);
  Age(3600);
  EXPECT_EQ(AskPin().status, 200) << "a new hour";
}

TEST_F(PinRules, OneAddressGetsThirtyPinsAnHour) {
  for (int i = 0; i < 30; ++i) {
    // Uses a new number each time, 1-5550010 to 1-5550039, so the limits per number stay out of
    // the way and only the shared address adds up.
    ASSERT_EQ(AskPin("1-55500" + std::to_string(10 + i)).status, 200) << i;
  }
  ApiReply refused = AskPin("1-5559999");
  EXPECT_EQ(refused.status, 429);
  EXPECT_NE(refused.Json()["message"].get<std::string>().find("from your network"),
            std::string::npos);
}

TEST_F(PinRules, KnownAndUnknownNumbersGetTheSameReply) {
  ASSERT_FALSE(LogIn(1).empty());
  // The login has just used up a send for the known number; its wait would otherwise make the two
  // replies differ.
  ForgetPinSends();
  const ApiReply known =
      client->Post("/api/v1/users/login",
                   {{"platform", "mobile"}, {"platform_user_id", "65-81234561"}, {"pin", ""}});
  const ApiReply unknown =
      client->Post("/api/v1/users/login",
                   {{"platform", "mobile"}, {"platform_user_id", "65-81234569"}, {"pin", ""}});
  EXPECT_EQ(known.status, unknown.status);
  EXPECT_EQ(known.body, unknown.body);
}

TEST_F(PinRules, BadNumbersAndLoginKindsAre422) {
  // Each entry breaks the digits-dash-digits form in its own way, such as a missing part, a second
  // dash, a space, a plus sign or a letter; the last one has 18 digits after the dash.
  for (const char* phone : {"", "65", "65-", "-812", "65-81-2", "65 812", "+65-812", "65-812a",
                            "65-123456789012345678"}) {
    ApiReply reply = AskPin(phone);
    EXPECT_EQ(reply.status, 422) << phone;
    EXPECT_FALSE(reply.Json().value("message", "").empty());
  }
  EXPECT_EQ(client
                ->Post("/api/v1/users/login",
                       {{"platform", "email"}, {"platform_user_id", PHONE}, {"pin", ""}})
                .status,
            422);
  // Refused requests leave no row behind, so they do not use up the sending limits.
  EXPECT_EQ(db->Number("SELECT COUNT(*) FROM pin_sends"), 0);
}

}  // namespace
}  // namespace server_test
