/*
 * Checks the JSON text form of the small server records and of the country list. Records go
 * through JsonRecord::Write and are compared as whole strings, so a renamed or reordered field
 * fails, while JsonRecord::Read gives an optional that is tested before it is used. Two tests also
 * count the lines of a LogCapture, since a rejected text or a value of the wrong type is reported
 * through the log. The last test reads the country asset from disk and checks it as data, so an
 * edit to that file can fail here without a code change.
 */
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/CountryCodeCollection.h"
#include "protocol/JsonRecord.h"
#include "protocol/LoginParams.h"
#include "protocol/LoginResponse.h"
#include "protocol/NetworkError.h"
#include "protocol/SendPhonePinParams.h"
#include "protocol/TokenModel.h"
#include "protocol/UserEquipModel.h"
#include "protocol/VersionResponse.h"

namespace {

using protocol::JsonRecord;

TEST(ServerRecords, WriteEveryFieldInOrderAndReadBack) {
  EXPECT_EQ(JsonRecord::Write(protocol::LoginParams{"mobile", "65-812", ""}),
            R"({"platform":"mobile","platform_user_id":"65-812","pin":""})");
  EXPECT_EQ(JsonRecord::Write(protocol::SendPhonePinParams{"65-812"}), R"({"phone":"65-812"})");
  EXPECT_EQ(JsonRecord::Write(protocol::LoginResponse{}), R"({"status":0,"pin":""})");
  EXPECT_EQ(JsonRecord::Write(protocol::TokenModel{}), R"({"code":0,"expire":"","token":""})");
  EXPECT_EQ(JsonRecord::Write(protocol::VersionResponse{"1.2.3"}), R"({"version":"1.2.3"})");
  EXPECT_EQ(JsonRecord::Write(protocol::NetworkError{}), R"({"err_code":0,"message":""})");
  EXPECT_EQ(JsonRecord::Write(protocol::UserEquipModel{{5}, 2}), R"({"id":5,"equip_id":2})");

  // Reading goes by key and not by position: token comes first here and code last, the reverse of
  // the written order, and the unknown key "extra" is passed over without failing the record.
  const auto token = JsonRecord::Read<protocol::TokenModel>(
      R"({"token":"abc.def","expire":"2030-01-01T00:00:00Z","code":200,"extra":[1]})");
  ASSERT_TRUE(token);
  EXPECT_EQ(*token, (protocol::TokenModel{200, "2030-01-01T00:00:00Z", "abc.def"}));

  const auto error =
      JsonRecord::Read<protocol::NetworkError>(R"({"err_code":401,"message":"user_unauthorized"})");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->err_code, 401);
  EXPECT_EQ(error->message, "user_unauthorized");
}

// Replies can carry tokens, so a log line may say what went wrong but must not quote the text.
// Both broken forms hold the same marker word, which the loop then looks for in each captured
// line.
TEST(ServerRecords, BrokenRepliesNeverPutTheirContentInTheLog) {
  engine::LogCapture log;
  EXPECT_FALSE(JsonRecord::Read<protocol::TokenModel>(R"({"token":"SECRET-TOKEN","expire":)"));
  // A value of the wrong type does not reject the record: the array is ignored, token keeps its
  // empty default and the reader logs one line. With the line for the cut-off text above, that
  // makes the two counted below.
  const auto typed = JsonRecord::Read<protocol::TokenModel>(R"({"token":["SECRET-TOKEN"]})");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->token, "");
  EXPECT_EQ(log.lines().size(), 2u);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
  }
  // An error page instead of a JSON body.
  EXPECT_FALSE(JsonRecord::Read<protocol::NetworkError>("<html>502 Bad Gateway</html>"));
}

TEST(CountryCodes, ReadThroughTheArrayWrapper) {
  const auto one = game::CountryCodeCollection::FromArrayText(
      R"([{"name":"Singapore","dial_code":"65","code":"SG","flag":""}])");
  ASSERT_TRUE(one);
  // Fatal, because the checks below index element 0 and would read past the end of an empty list.
  ASSERT_EQ(one->array.size(), 1u);
  EXPECT_EQ(one->array[0].dial_code, "65");
  EXPECT_EQ(one->array[0].name, "Singapore");
  // The text has no id key, so the field keeps 0, yet Write still puts it first in the output.
  EXPECT_EQ(one->array[0].id, 0);
  EXPECT_EQ(JsonRecord::Write(one->array[0]),
            R"({"id":0,"name":"Singapore","dial_code":"65","code":"SG","flag":""})");

  // A UTF-8 byte order mark before the array is accepted. This read stands before the capture
  // begins, so it has no part in the line count at the end.
  EXPECT_TRUE(game::CountryCodeCollection::FromArrayText("\xEF\xBB\xBF[]"));
  engine::LogCapture log;
  EXPECT_FALSE(game::CountryCodeCollection::FromArrayText(""));
  EXPECT_FALSE(game::CountryCodeCollection::FromArrayText("[{]"));
  EXPECT_FALSE(game::CountryCodeCollection::FromArrayText(R"({"name":"x"})"));
  EXPECT_FALSE(game::CountryCodeCollection::FromArrayText("[]]"));
  // An element that is not an object is dropped and the rest is kept: of the two entries, the 1
  // goes and the record with dial code 81 becomes element 0.
  const auto mixed = game::CountryCodeCollection::FromArrayText(R"([1,{"dial_code":"81"}])");
  ASSERT_TRUE(mixed);
  ASSERT_EQ(mixed->array.size(), 1u);
  EXPECT_EQ(mixed->array[0].dial_code, "81");
  EXPECT_EQ(log.lines().size(), 4u);
}

// The authored dial-code list: real countries, digits only, and Singapore where the account
// menu preselects (index 175 of the list sorted by dial code, equal codes in asset order).
TEST(CountryCodes, AssetListsTheCountriesOfTheLoginMenu) {
  std::ifstream in(std::string(SKYLEAP_ASSET_DIR) + "/data/country_codes.json", std::ios::binary);
  ASSERT_TRUE(in) << "assets/data/country_codes.json";
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::LogCapture log;
  const auto countries = game::CountryCodeCollection::FromArrayText(text);
  ASSERT_TRUE(countries);
  // Skipped elements and ignored fields would leave log lines while the read still succeeded, so
  // an empty log is what shows that the asset was taken whole.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_GT(countries->array.size(), 200u);

  std::set<std::string> codes;
  for (const auto& c : countries->array) {
    EXPECT_FALSE(c.name.empty());
    EXPECT_TRUE(codes.insert(c.code).second) << "twice: " << c.code;
    // all_of is true for an empty string, so emptiness needs this check of its own.
    EXPECT_FALSE(c.dial_code.empty()) << c.name;
    // The unsigned char parameter matters: std::isdigit is undefined for negative values, which
    // plain char can give for bytes above 127.
    EXPECT_TRUE(std::all_of(c.dial_code.begin(), c.dial_code.end(),
                            [](unsigned char ch) { return std::isdigit(ch) != 0; }))
        << c.name << " " << c.dial_code;
  }
  // Dial codes may repeat, as US and CA both have "1", so the entries are looked up by country
  // code, which the set above requires to be unique.
  const std::pair<const char*, const char*> expected[] = {
      {"SG", "65"},  {"JP", "81"},  {"CN", "86"},  {"TW", "886"}, {"HK", "852"}, {"US", "1"},
      {"IN", "91"},  {"ID", "62"},  {"PK", "92"},  {"NG", "234"}, {"BR", "55"},  {"BD", "880"},
      {"RU", "7"},   {"MX", "52"},  {"ET", "251"}, {"PH", "63"},  {"EG", "20"},  {"VN", "84"},
      {"CD", "243"}, {"TR", "90"},  {"IR", "98"},  {"DE", "49"},  {"TH", "66"},  {"GB", "44"},
      {"FR", "33"},  {"TZ", "255"}, {"ZA", "27"},  {"IT", "39"},  {"KE", "254"}, {"MM", "95"},
      {"CO", "57"},  {"KR", "82"},  {"MY", "60"},  {"CA", "1"},   {"AU", "61"},
  };
  for (const auto& [code, dial] : expected) {
    const auto it = std::find_if(countries->array.begin(), countries->array.end(),
                                 [&](const auto& c) { return c.code == code; });
    ASSERT_NE(it, countries->array.end()) << code;
    EXPECT_EQ(it->dial_code, dial) << code;
  }

  std::vector<game::CountryCodeModel> sorted = countries->array;
  // Dial codes compare as text, not as numbers: "234" comes before "27", and "7" after "66". A
  // numeric comparison or an unstable sort would move the entries and break the index below.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.dial_code < b.dial_code; });
  ASSERT_GT(sorted.size(), 175u);
  EXPECT_EQ(sorted[175].code, "SG");
}

}  // namespace
