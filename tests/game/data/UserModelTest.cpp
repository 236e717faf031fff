/*
 * Pins down how UserModel is read from JSON, written back and changed in memory. Most tests go
 * through ReadUser, which reports a failed read and carries on with a default record, and then
 * look at fields, at the written text or at captured log lines. The rule behind them is that a bad
 * field costs just that field, whereas a text that is not a JSON object gives no record. The skin
 * tests also cover the link between the ordered skins list and the ownership queries HasSkin and
 * SkinCount. The last test runs a folder of outside JSON files through the same read and write.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "protocol/JsonRecord.h"
#include "protocol/UserModel.h"

namespace {

using protocol::JsonRecord;
using protocol::UserModel;

// value_or keeps a failed read from dereferencing an empty optional; the failure is already
// recorded, and the caller goes on with defaults. ASSERT_TRUE can't be used here because it needs
// a function that returns void.
UserModel ReadUser(std::string_view text) {
  std::optional<UserModel> user = JsonRecord::Read<UserModel>(text);
  EXPECT_TRUE(user.has_value()) << text;
  return user.value_or(UserModel{});
}

// ordered_json iterates in insertion order, so the result shows the order in which the keys were
// put in. A plain nlohmann::json would sort them and hide a change of order.
std::vector<std::string> KeysOf(const nlohmann::ordered_json& j) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) {
    keys.push_back(key);
  }
  return keys;
}

TEST(UserModel, NewUserRecordReadsAndWritesEveryFieldInOrder) {
  const UserModel user = ReadUser(UserModel::NEW_USER_JSON);
  EXPECT_TRUE(user.HasSkin(1));
  EXPECT_FALSE(user.HasSkin(2));
  EXPECT_EQ(user.SkinCount(), 1);
  EXPECT_EQ(user.id, 0);
  EXPECT_EQ(user.gold, 0);
  EXPECT_EQ(user.unlocked_stage, 0);
  EXPECT_EQ(user.save_id, "");
  EXPECT_EQ(user.current_skin_id, 1);

  EXPECT_EQ(JsonRecord::Write(user),
            R"({"id":0,"name":"","gold":0,"unlocked_stage":0,"save_id":"","updated_at":"",)"
            R"("user_identities":[],"current_skin_id":1,"skins":[1]})");

  // A record with no skins at all still writes the empty array.
  EXPECT_EQ(
      KeysOf(UserModel{}.ToJson()),
      (std::vector<std::string>{"id", "name", "gold", "unlocked_stage", "save_id", "updated_at",
                                "user_identities", "current_skin_id", "skins"}));
  EXPECT_EQ(UserModel{}.ToJson()["skins"], nlohmann::ordered_json::array());
}

TEST(UserModel, FullRecordSurvivesAWriteAndARead) {
  UserModel user;
  // This is 2^53 + 1. Passing through a double would round it to 9007199254740992, and the
  // comparison of the two records would fail.
  user.id = 9'007'199'254'740'993;  // not exact in a double
  user.name = "Mei \xE7\x8E\x8B";
  user.gold = 2'147'483'648LL * 3;  // above 2^31
  user.unlocked_stage = 41;
  user.save_id = "aZ09aZ09aZ09aZ09";
  user.updated_at = "2021-03-04T17:06:07.1234567+08:00";
  user.user_identities = {{{7}, "****4567"}, {{8}, "***0012"}};
  user.current_skin_id = 3;
  user.skins = {3, 1};
  // skins was assigned directly, so InitSkins has to run before the record is compared with one
  // that Read has prepared.
  user.InitSkins();

  const std::string text = JsonRecord::Write(user);
  const UserModel back = ReadUser(text);
  EXPECT_EQ(back, user);
  EXPECT_EQ(back.gold, 6'442'450'944LL);
  // Writing the record that was read must give the same bytes, so repeated saves don't alter the
  // stored text.
  EXPECT_EQ(JsonRecord::Write(back), text);
  EXPECT_NE(text.find(R"("user_identities":[{"id":7,"masked_platform_user_id":"****4567"},)"),
            std::string::npos);
}

TEST(UserModel, SkinSetFollowsFirstOwnership) {
  UserModel user = ReadUser(R"({"skins":[3,1]})");
  user.AddSkin(2);
  EXPECT_EQ(user.skins, (std::vector<int>{3, 1, 2}));
  // Adding a skin that is already owned changes nothing: 1 keeps its second place and is not moved
  // to the end.
  user.AddSkin(1);
  EXPECT_EQ(user.skins, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(user.SkinCount(), 3);

  // Reading leaves repeats in the list as they came, while SkinCount counts distinct skins. The
  // next AddSkin rewrites the list without them, in order of first appearance: [1,1,2] plus 5
  // gives [1,2,5].
  UserModel dup = ReadUser(R"({"skins":[1,1,2]})");
  EXPECT_EQ(dup.SkinCount(), 2);
  EXPECT_EQ(dup.skins, (std::vector<int>{1, 1, 2}));
  dup.AddSkin(5);
  EXPECT_EQ(dup.skins, (std::vector<int>{1, 2, 5}));
  EXPECT_TRUE(dup.HasSkin(5));

  // Reading again replaces the set rather than adding to it.
  UserModel fresh = ReadUser(R"({"skins":[4]})");
  EXPECT_FALSE(fresh.HasSkin(1));
  EXPECT_EQ(fresh.SkinCount(), 1);
  EXPECT_EQ(ReadUser("{}").SkinCount(), 0);
}

TEST(UserModel, ExtraKeysAreDroppedAndMissingKeysKeepDefaults) {
  const UserModel user =
      ReadUser(R"({"gold":12,"created_at":"2020","level":{"a":[1,2]},"skins":[1],"x":null})");
  EXPECT_EQ(user.gold, 12);
  // The missing key gives the plain default 0, not the 1 that the new user record carries.
  EXPECT_EQ(user.current_skin_id, 0);
  EXPECT_EQ(JsonRecord::Write(user).find("created_at"), std::string::npos);
  EXPECT_EQ(KeysOf(user.ToJson()).size(), 9u);
}

TEST(UserModel, WrongTypesAreLoggedAndKeepTheirDefaults) {
  engine::LogCapture log;
  const UserModel user = ReadUser(
      R"({"id":"12","name":5,"gold":1.5,"unlocked_stage":4294967296,"save_id":["x"],)"
      R"("updated_at":{},"user_identities":[{"id":3},7,{"id":"q"}],"current_skin_id":true,)"
      R"("skins":[2,"3",4.0,1e99,-5]})");
  EXPECT_EQ(user.id, 0);
  EXPECT_EQ(user.name, "");
  EXPECT_EQ(user.gold, 0);
  EXPECT_EQ(user.unlocked_stage, 0);
  EXPECT_EQ(user.save_id, "");
  EXPECT_EQ(user.updated_at, "");
  ASSERT_EQ(user.user_identities.size(), 2u);  // the 7 is skipped, the bad id keeps 0
  EXPECT_EQ(user.user_identities[0].id, 3);
  EXPECT_EQ(user.user_identities[1].id, 0);
  EXPECT_EQ(user.current_skin_id, 0);
  EXPECT_EQ(user.skins, (std::vector<int>{2, 4, -5}));  // whole floats count as integers
  // One line for each refused value: id, name, gold, unlocked_stage, save_id, updated_at and
  // current_skin_id make seven, the identity 7 and the identity id "q" two more, and the skins "3"
  // and 1e99 the last two.
  EXPECT_EQ(log.lines().size(), 11u);
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Warning,
      R"(UserModel: ignoring "gold", expected a 64-bit integer, found a number that is not one)"));
  // The index in a message is the place in the JSON array. The identity with the bad id is element
  // 2 there, but element 1 of the result, because the 7 before it was dropped.
  EXPECT_TRUE(log.Contains(R"(UserModel.user_identities[2]: ignoring "id")"));
  EXPECT_TRUE(log.Contains(R"(ignoring "name", expected a string, found number)"));
  EXPECT_TRUE(log.Contains(R"(ignoring "skins[1]", expected a 32-bit integer, found string)"));

  // Range edges of the 64-bit fields.
  const UserModel edges =
      ReadUser(R"({"id":-9223372036854775808,"gold":9223372036854775807,"unlocked_stage":-1})");
  EXPECT_EQ(edges.id, INT64_MIN);
  EXPECT_EQ(edges.gold, INT64_MAX);
  EXPECT_EQ(edges.unlocked_stage, -1);
  // The capture still holds the eleven lines from above, so it is emptied before the next count.
  log.Clear();
  // One above INT64_MAX. It must be refused and not wrap round to a negative amount.
  EXPECT_EQ(ReadUser(R"({"gold":9223372036854775808})").gold, 0);
  // Whole floats are accepted as integers, so they need a range check too: 9.3e18 is whole but
  // lies above the limit of about 9.22e18.
  EXPECT_EQ(ReadUser(R"({"gold":9.3e18})").gold, 0);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST(UserModel, TextsThatAreNotARecordGiveNoneAndALogLine) {
  engine::LogCapture log;
  for (const char* blank : {"", "   ", "\n\t"}) {
    EXPECT_FALSE(JsonRecord::Read<UserModel>(blank).has_value());
  }
  EXPECT_TRUE(log.lines().empty());  // no stored record is not an error

  // The expected text is matched as a part of the line, so most syntax cases leave the position
  // out. In the first case the text is 8 bytes long and the parser stops at byte 9, just past its
  // end. The last case is a JSON string that contains braces; it counts as a string and is not
  // parsed a second time.
  const struct {
    const char* text;
    const char* logged;
  } cases[] = {
      {"{\"gold\":", "UserModel: not a JSON text (reading stopped at byte 9)"},
      {"garbage", "UserModel: not a JSON text"},
      {"{\"a\":1} trailing", "UserModel: not a JSON text"},
      {"[1,2]", "UserModel: expected a JSON object, found array"},
      {"42", "UserModel: expected a JSON object, found number"},
      {"null", "UserModel: expected a JSON object, found null"},
      {"\"{}\"", "UserModel: expected a JSON object, found string"},
  };
  for (const auto& c : cases) {
    // Without this, a line left by an earlier case could satisfy the check of a later one.
    log.Clear();
    EXPECT_FALSE(JsonRecord::Read<UserModel>(c.text).has_value()) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged)) << c.text;
  }
}

// Outside JSON of every shape: nothing throws or crashes, and every accepted object reads.
TEST(UserModel, SurvivesTheJsonParsingSuite) {
  const std::filesystem::path dir =
      std::filesystem::path(SKYLEAP_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
  if (!std::filesystem::is_directory(dir)) {
    GTEST_SKIP() << "no test data at " << dir;
  }
  // Echo stays off for the whole loop and is switched on again after it. The checks in between are
  // EXPECT ones, so a failing file doesn't leave the function before that happens.
  engine::Log::SetEcho(false);
  int files = 0;
  int objects = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string file = entry.path().filename().string();
    // Declared outside the macro, which runs its statement in a block of its own, and anew for
    // each file, so a throwing read leaves it empty.
    std::optional<UserModel> user;
    EXPECT_NO_THROW(user = JsonRecord::Read<UserModel>(text)) << file;
    if (user) {
      EXPECT_NO_THROW(JsonRecord::Write(*user)) << file;
    }
    // The four characters are the whitespace that JSON allows. A valid text whose first other
    // character is a brace has an object at its root, which is what a record needs; valid arrays
    // and scalars must be refused.
    const auto first = text.find_first_not_of(" \t\r\n");
    const bool isObject = first != std::string::npos && text[first] == '{';
    // The prefixes are those of the suite: y_ texts must parse and n_ texts must not. Files with
    // another prefix are left to the parser, and are held just to the no-throw checks.
    if (file.starts_with("y_")) {
      EXPECT_EQ(user.has_value(), isObject) << file;
      objects += isObject ? 1 : 0;
    } else if (file.starts_with("n_")) {
      EXPECT_FALSE(user.has_value()) << file;
    }
    ++files;
  }
  engine::Log::SetEcho(true);
  // The loop would pass without checking anything if the folder were empty or its names had
  // changed, so both counts have a lower limit.
  EXPECT_GT(files, 300);
  EXPECT_GT(objects, 10);
}

}  // namespace
