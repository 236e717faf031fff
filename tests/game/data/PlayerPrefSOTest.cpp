/*
 * Runs the preference asset against real files in a temporary folder and checks what it loads,
 * corrects, stores and keeps out of the log. ResetState does the loading, so tests plant raw store
 * keys before it and look at the asset after it. Restart reopens the files into a new asset, which
 * shows whether a value reached the disk. Time comes from the fixture's now member, so stamps and
 * token expiry are exact.
 */
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "game/data/IsoDateTime.h"
#include "game/data/PlayerPrefSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/ui/localization/LocalizationService.h"
#include "protocol/JsonRecord.h"
#include "protocol/TokenModel.h"
#include "protocol/UserModel.h"
#include "tests/engine/storage/ScopedEnv.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/game/data/ScopedTimeZone.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::LogCapture;
using engine::LogLevel;
using game::IsoDateTime;
using game::PlayerPrefSO;
using protocol::JsonRecord;
using protocol::TokenModel;
using protocol::UserModel;
using testing_support::ReadAll;
using Instant = std::chrono::system_clock::time_point;

// 2026-12-22 13:40:05.1234567 UTC.
const Instant FIXED_NOW = std::chrono::sys_days{std::chrono::year{2026} / 12 / 22} + 13h + 40min +
                          5s +
                          std::chrono::duration_cast<Instant::duration>(
                              std::chrono::duration<long long, std::ratio<1, 10'000'000>>(1234567));

// Sends the new-player JSON through the same read and write as UserText, so the two can be
// compared as plain strings whatever the layout of the constant. The read result is dereferenced
// unchecked, so the constant has to stay readable.
std::string NewUserText() {
  return JsonRecord::Write(*JsonRecord::Read<UserModel>(UserModel::NEW_USER_JSON));
}

// Accepts exactly 16 ASCII letters or digits. The ranges are spelled out so that the locale has no
// say.
bool IsSaveId(const std::string& id) {
  if (id.size() != 16) {
    return false;
  }
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ok) {
      return false;
    }
  }
  return true;
}

// A device with its data folder: the preference file and the token's private file. Restart()
// reopens both from the disk into a fresh preference asset, as the next start of the game does.
class PlayerPrefCase : public ::testing::Test {
 protected:
  // Fixes the device language, so the results do not depend on the machine that runs the tests.
  // Nothing is loaded yet: a test calls ResetState or Restart itself, after planting the keys it
  // needs.
  PlayerPrefCase() : device(engine) {
    device.SetLanguageOverride({"en", "US"});
    Open();
  }

  void Open() {
    // The old stores are destroyed before new ones open the same folder, so two objects never hold
    // the same file here.
    credentials.reset();
    store.reset();
    store = std::make_unique<engine::KeyValueStore>(dir.path());
    credentials = std::make_unique<engine::FileCredentialStore>(dir.path());
    // The fixture keeps ownership and passes a raw pointer. Each reopening makes a new store, so
    // the pointer has to be provided again.
    engine.Provide<engine::KeyValueStore>(store.get());
    prefs = &engine.assets().Create<PlayerPrefSO>("PlayerPrefSO");
    prefs->Attach(*store, *credentials);
    prefs->SetStartLanguage(&game::LocalizationService::ShowStartLanguage);
    // The last stage is the upper limit for unlocked_stage when a record is loaded or taken from
    // the server; the tests below expect it to be 100000.
    prefs->SetLastStage(game::LevelCollectionSO::MAX_STAGE);
    // The lambda reads now on each call, so a test moves time by changing the member and need not
    // set the clock again.
    prefs->SetClock([this] { return now; });
  }

  // The prefs member now points to the new asset. A reference returned by an earlier Restart still
  // means the earlier one, so take the new result before reading on.
  PlayerPrefSO& Restart() {
    Open();
    prefs->ResetState();
    return *prefs;
  }

  // Compares whole records as one string. It goes through prefs, so after a Restart it describes
  // the reloaded record.
  std::string UserText() const { return JsonRecord::Write(prefs->userModel()); }

  // The order of these members matters: device is built from engine, and destruction runs
  // backwards, so both stores are gone before the engine and the folder are.
  testing_support::TempDir dir;
  engine::Engine engine;
  engine::Device device;
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<engine::FileCredentialStore> credentials;
  PlayerPrefSO* prefs = nullptr;
  Instant now = FIXED_NOW;
};

// With an empty folder the unsaved-changes flag already reads true, and both volumes are at full.
// Loading fills these values in memory only, which the two HasKey checks at the end confirm.
TEST_F(PlayerPrefCase, ANewInstallationStartsWithTheDefaults) {
  prefs->ResetState();
  EXPECT_FALSE(prefs->IsAccessTokenValid());
  EXPECT_EQ(prefs->AccessToken(), "");
  EXPECT_FALSE(prefs->isRefreshedToken());
  EXPECT_EQ(prefs->SfxVolume(), 1.0f);
  EXPECT_EQ(prefs->BgmVolume(), 1.0f);
  EXPECT_TRUE(prefs->CanAskToReview());
  EXPECT_TRUE(prefs->HasLocalUnsavedChanges());
  const UserModel& user = prefs->userModel();
  EXPECT_EQ(user.gold, 0);
  EXPECT_EQ(user.unlocked_stage, 0);
  EXPECT_EQ(user.current_skin_id, 1);
  EXPECT_TRUE(user.HasSkin(1));
  EXPECT_EQ(user.SkinCount(), 1);
  EXPECT_EQ(user.save_id, "");
  EXPECT_EQ(prefs->Language(), "EN");
  EXPECT_EQ(game::LocalizationService::Instance()->Localization(), "EN");
  EXPECT_FALSE(store->HasKey("language")) << "the device's language is not stored";
  EXPECT_FALSE(store->HasKey("user"));
}

// Language() reports the stored choice as it is, even when no table exists for it, while the
// service falls back to EN. That is why language and shown are separate columns and differ in the
// last two rows. A bare "zh" names neither script nor country, so it gets EN.
TEST_F(PlayerPrefCase, TheStoredLanguageOrElseTheDeviceLanguagePicksTheTable) {
  struct Case {
    engine::DeviceLanguage device;
    std::optional<std::string> stored;
    std::string language;
    std::string shown;
    // The log line that says which table is used and why; empty where the service itself
    // reports its fallback.
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"en", "US"}, std::nullopt, "EN", "EN", "Texts in EN: the device language en_US"},
      {{"zh-Hans", ""},
       std::nullopt,
       "ZH_CN",
       "ZH_CN",
       "Texts in ZH_CN: the device language zh-Hans"},
      {{"zh", "CN"}, std::nullopt, "ZH_CN", "ZH_CN", "Texts in ZH_CN: the device language zh_CN"},
      {{"zh-Hant", ""},
       std::nullopt,
       "ZH_TW",
       "ZH_TW",
       "Texts in ZH_TW: the device language zh-Hant"},
      {{"zh", "TW"}, std::nullopt, "ZH_TW", "ZH_TW", "Texts in ZH_TW: the device language zh_TW"},
      {{"zh", ""},
       std::nullopt,
       "EN",
       "EN",
       "Texts in EN: the device language zh"},  // plain Chinese
      {{"ja", "JP"}, std::nullopt, "EN", "EN", "Texts in EN: the device language ja_JP"},
      // The player's choice wins over the device.
      {{"en", "US"},
       "ZH_TW",
       "ZH_TW",
       "ZH_TW",
       "Texts in ZH_TW: the language chosen in the settings"},
      {{"zh-Hans", ""}, "EN", "EN", "EN", "Texts in EN: the language chosen in the settings"},
      {{"zh-Hans", ""}, "", "", "EN", ""},
      {{"en", "US"}, "../../secrets", "../../secrets", "EN", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.language + "/" + c.device.country + " stored " +
                 c.stored.value_or("nothing"));
    // The previous row's choice must go first, or it would win over this row's device language.
    store->DeleteKey("language");
    if (c.stored) {
      store->SetString("language", *c.stored);
    }
    device.SetLanguageOverride(c.device);
    // Started just before the load, so that the lines of an earlier row cannot satisfy the checks.
    LogCapture log;
    prefs->ResetState();
    EXPECT_EQ(log.Contains(LogLevel::Info, "Texts in "), !c.said.empty());
    if (!c.said.empty()) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, c.said));
    }
    EXPECT_EQ(prefs->Language(), c.language);
    EXPECT_EQ(game::LocalizationService::Instance()->Localization(), c.shown);
    // Loading must not write: a language taken from the device stays unstored, and an unusable
    // stored one is not corrected.
    EXPECT_EQ(store->GetString("language"), c.stored);
  }
}

// The flags are stored as ints and compared with 1, not tested for nonzero, so 2 and -1 read as
// false. A missing key is a different case: a new installation reads both as true.
TEST_F(PlayerPrefCase, OnlyAStoredOneReadsAsTrue) {
  for (const int stored : {0, 1, 2, -1}) {
    store->SetInt("can_ask_to_review", stored);
    store->SetInt("has_local_unsaved_change", stored);
    PlayerPrefSO& next = Restart();
    EXPECT_EQ(next.CanAskToReview(), stored == 1) << stored;
    EXPECT_EQ(next.HasLocalUnsavedChanges(), stored == 1) << stored;
  }
}

TEST_F(PlayerPrefCase, SettersStoreAndCommitAtOnce) {
  prefs->ResetState();
  LogCapture log;
  // The values differ from the defaults, volume 1 and flags true, so a setter that failed to store
  // would show after the restart. No save is called in between.
  prefs->SetSfxVolume(0.0f);
  prefs->SetBgmVolume(0.5f);
  prefs->SetCanAskToReview(false);
  prefs->SetHasLocalUnsavedChanges(false);
  prefs->SetLanguage("ZH_TW");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "SAVING: ZH_TW"));

  PlayerPrefSO& next = Restart();
  EXPECT_EQ(next.SfxVolume(), 0.0f);
  EXPECT_EQ(next.BgmVolume(), 0.5f);
  EXPECT_FALSE(next.CanAskToReview());
  EXPECT_FALSE(next.HasLocalUnsavedChanges());
  EXPECT_EQ(next.Language(), "ZH_TW");

  // The setters clamp to 0 to 1: 3 becomes 1 and -1 becomes 0.
  next.SetSfxVolume(3.0f);
  next.SetBgmVolume(-1.0f);
  EXPECT_EQ(next.SfxVolume(), 1.0f);
  EXPECT_EQ(next.BgmVolume(), 0.0f);
  // Written straight to the store, past the clamping setter, so that only the load can bring 7.5
  // down to 1.
  store->SetFloat("sfx_volume", 7.5f);
  EXPECT_EQ(Restart().SfxVolume(), 1.0f) << "a volume read from the file is kept within 0 to 1";
}

TEST_F(PlayerPrefCase, ASaveGivesASaveIdOnceAndMovesOnlyTheStamp) {
  prefs->ResetState();
  // The flag starts true on a new installation, so it is cleared here; otherwise the check after
  // the save would prove nothing.
  prefs->SetHasLocalUnsavedChanges(false);
  prefs->userModel().gold = 1500;
  prefs->SaveUserInPlayerPref();
  const std::string id = prefs->userModel().save_id;
  EXPECT_TRUE(IsSaveId(id)) << id;
  EXPECT_EQ(prefs->userModel().updated_at, IsoDateTime::FormatLocal(now));
  EXPECT_TRUE(prefs->HasLocalUnsavedChanges());

  // Moving the clock makes the second stamp differ from the first, while the save id has to stay
  // the same.
  now += 5s;
  prefs->SaveUserInPlayerPref();
  EXPECT_EQ(prefs->userModel().save_id, id);
  EXPECT_EQ(prefs->userModel().updated_at, IsoDateTime::FormatLocal(now));
  const std::string saved = UserText();

  PlayerPrefSO& next = Restart();
  EXPECT_EQ(UserText(), saved);
  EXPECT_EQ(next.userModel().gold, 1500);
  EXPECT_TRUE(next.HasLocalUnsavedChanges());
  // Restart has replaced the store, so this reads the reopened file and not a value left in
  // memory.
  EXPECT_EQ(store->GetInt("has_local_unsaved_change"), 1);
}

// The local save id wins, then the server's, and only when both are missing is a new one made. The
// other checked fields come from the server, except updated_at, which is the moment of adoption
// and not the server's 2020 stamp.
TEST_F(PlayerPrefCase, AServerRecordKeepsTheLocalSaveIdentity) {
  struct Case {
    std::string local;
    std::string server;
    std::string expected;  // empty: a new one
  };
  const std::vector<Case> cases = {
      {"AAAAAAAAAAAAAAAA", "BBBBBBBBBBBBBBBB", "AAAAAAAAAAAAAAAA"},
      {"", "BBBBBBBBBBBBBBBB", "BBBBBBBBBBBBBBBB"},
      {"", "", ""},
      {"AAAAAAAAAAAAAAAA", "", "AAAAAAAAAAAAAAAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("local '" + c.local + "' server '" + c.server + "'");
    store->SetString("user", R"({"gold":1500,"unlocked_stage":2,"save_id":")" + c.local +
                                 R"(","current_skin_id":1,"skins":[1]})");
    prefs->ResetState();
    // Cleared so that the flag checked below can only come from taking over the server record.
    prefs->SetHasLocalUnsavedChanges(false);
    const std::optional<UserModel> server = JsonRecord::Read<UserModel>(
        R"({"id":42,"name":"p","gold":9000,"unlocked_stage":7,"save_id":")" + c.server +
        R"(","updated_at":"2020-01-01T00:00:00.0000000+00:00","current_skin_id":3,"skins":[1,3]})");
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(server);
    prefs->InitUserWithServerData(*server);

    const UserModel& user = prefs->userModel();
    EXPECT_EQ(user.id, 42);
    EXPECT_EQ(user.gold, 9000);
    EXPECT_EQ(user.unlocked_stage, 7);
    EXPECT_EQ(user.current_skin_id, 3);
    EXPECT_TRUE(user.HasSkin(3));
    EXPECT_EQ(user.skins, (std::vector<int>{1, 3}));
    if (c.expected.empty()) {
      EXPECT_TRUE(IsSaveId(user.save_id)) << user.save_id;
    } else {
      EXPECT_EQ(user.save_id, c.expected);
    }
    EXPECT_EQ(user.updated_at, IsoDateTime::FormatLocal(now));
    EXPECT_TRUE(prefs->HasLocalUnsavedChanges());
    const std::string adopted = UserText();
    // Restart also moves prefs to the reloaded asset, so the flag check that follows is about the
    // stored flag.
    EXPECT_EQ(JsonRecord::Write(Restart().userModel()), adopted) << "stored at once";
    EXPECT_TRUE(prefs->HasLocalUnsavedChanges());
  }
  // A server record with a stage past the last one is played at the last one, all else kept.
  const std::optional<UserModel> ahead = JsonRecord::Read<UserModel>(
      R"({"gold":9000,"unlocked_stage":100001,"save_id":"CCCCCCCCCCCCCCCC","skins":[1,3]})");
  ASSERT_TRUE(ahead);
  prefs->InitUserWithServerData(*ahead);
  EXPECT_EQ(prefs->userModel().unlocked_stage, 100000);
  EXPECT_EQ(prefs->userModel().gold, 9000);
  EXPECT_EQ(prefs->userModel().skins, (std::vector<int>{1, 3}));
}

// Valid means strictly before the expiry. The stamp holds 100 ns and FIXED_NOW is a whole number
// of such ticks, so the expiry is read back exactly and the test can step to one tick before it
// and then onto it.
TEST_F(PlayerPrefCase, ATokenIsValidUpToButNotAtItsExpiry) {
  prefs->ResetState();
  prefs->SetAccessToken(TokenModel{0, IsoDateTime::FormatLocal(now + 1min), "tok"});
  EXPECT_TRUE(prefs->isRefreshedToken());
  EXPECT_TRUE(prefs->IsAccessTokenValid()) << "one minute ahead";
  now += 1min - 100ns;
  EXPECT_TRUE(prefs->IsAccessTokenValid());
  now += 100ns;
  EXPECT_FALSE(prefs->IsAccessTokenValid()) << "at the expiry moment";
  now += 1h;
  EXPECT_FALSE(prefs->IsAccessTokenValid());
}

// The clock stands at 00:00:00 UTC, which is 08:00:00 local, and the rows lie at or just after
// that moment. Equal to now is expired; one second or one tick later is valid, as with
// 19:00:01-05:00, which is 00:00:01 UTC. An expiry that cannot be read counts as expired,
// including 30 February and text after a complete date.
TEST_F(PlayerPrefCase, TheExpiryIsReadWithItsZoneOrAsLocalTime) {
  const testing_support::ScopedTimeZone zone("CST-8");
  now = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1};  // 08:00:00 in CST-8
  prefs->ResetState();
  LogCapture log;
  struct Case {
    const char* expire;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"2030-01-01T00:00:00Z", false},
      {"2030-01-01T00:00:01Z", true},
      {"2030-01-01T08:00:00+08:00", false},
      {"2030-01-01T08:00:00.0000001+08:00", true},
      {"2030-01-01T08:00:00", false},  // no zone: local time
      {"2030-01-01T08:00:01", true},
      {"2030-01-01 08:00:01", true},
      {"2029-12-31T19:00:01-05:00", true},
      {"9999-12-31T23:59:59Z", true},
      {"", false},
      {"next tuesday", false},
      {"2030-02-30T00:00:00Z", false},
      {"2030-01-01T08:00:01+08:00 trailing", false},
      {"1e10", false},
  };
  for (const Case& c : cases) {
    // The token text is the same in each row, so the expiry alone decides. A bad expiry is
    // accepted here and shows only when validity is asked for.
    prefs->SetAccessToken(TokenModel{0, c.expire, "tok"});
    EXPECT_EQ(prefs->IsAccessTokenValid(), c.valid) << c.expire;
  }
  // The capture spans the whole table, so this asks for at least one such warning and not one per
  // row.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the token counts as expired"));
}

// The preference file gets only the expiry, and the token itself goes to the credential file. The
// log must not show it either, so the capture starts before the token is set and is searched at
// the end, after the restarts and the clearing.
TEST_F(PlayerPrefCase, TheTokenGoesOnlyToTheCredentialStore) {
  const std::string token = "eyJhbGciOi.secret-bearer-value.sig";
  LogCapture log;
  prefs->ResetState();
  prefs->SetAccessToken(TokenModel{200, IsoDateTime::FormatLocal(now + 24h), token});

  // Searches the raw file, so the token would be found under whatever key it had been written.
  EXPECT_EQ(ReadAll(store->path()).find(token), std::string::npos);
  EXPECT_FALSE(store->HasKey("token"));
  EXPECT_EQ(credentials->Load("token"), token);
  EXPECT_NE(ReadAll(credentials->path()).find(token), std::string::npos);

  PlayerPrefSO& next = Restart();
  EXPECT_EQ(next.AccessToken(), token);
  EXPECT_TRUE(next.IsAccessTokenValid());
  EXPECT_FALSE(next.isRefreshedToken()) << "not refreshed in this run yet";

  // Passing no token signs out: the stored credential is removed and the expiry becomes an empty
  // text, while its key stays.
  next.SetAccessToken(std::nullopt);
  EXPECT_FALSE(next.IsAccessTokenValid());
  EXPECT_FALSE(next.isRefreshedToken());
  PlayerPrefSO& after = Restart();
  EXPECT_EQ(after.AccessToken(), "");
  EXPECT_FALSE(after.IsAccessTokenValid());
  // Restart has reopened the credential file, so the removal is checked on disk.
  EXPECT_EQ(credentials->Load("token"), std::nullopt);
  EXPECT_EQ(store->GetString("token_expire"), "");

  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
  }
}

// Damage is handled at three levels. Text that is not a JSON object gives the new-player record
// and is copied to user_unreadable. A field that cannot be read falls back to its default, and the
// text is copied too. A readable number outside its range is only clamped, and no copy is made.
TEST_F(PlayerPrefCase, AStoredRecordThatDoesNotReadIsKeptAsideAndOnlyANonRecordIsTheDefault) {
  struct Case {
    std::string text;
    bool isDefault;
    bool keptAside;
    int stage;
    long long gold;
    // True by default because a single row loads silently: stage 100000, which is exactly the
    // limit.
    bool warned = true;
  };
  // Two large stages part ways: 2147483647 is a valid int and is clamped to 100000, while 1e12
  // does not fit an int, counts as unreadable and gives stage 0 with the text kept aside.
  const std::vector<Case> cases = {
      {"not json at all", true, true, 0, 0},
      {"[1,2,3]", true, true, 0, 0},
      {R"({"gold":12,"unlocked_stage":3)", true, true, 0, 0},
      {"", true, false, 0, 0},
      {R"({"gold":5,"unlocked_stage":-5,"current_skin_id":1,"skins":[1]})", false, false, 0, 5},
      {R"({"gold":5,"unlocked_stage":100000,"current_skin_id":1,"skins":[1]})", false, false,
       100000, 5, false},
      // One value out of range is brought into range; the rest of the record stands.
      {R"({"gold":5,"unlocked_stage":100001,"current_skin_id":1,"skins":[1]})", false, false,
       100000, 5},
      {R"({"gold":5,"unlocked_stage":2147483647,"current_skin_id":1,"skins":[1]})", false, false,
       100000, 5},
      {R"({"gold":-40,"unlocked_stage":6,"current_skin_id":1,"skins":[1]})", false, false, 6, 0},
      // Values that do not read start from their defaults, the rest is kept, and so is the text.
      {R"({"gold":"lots","unlocked_stage":4,"current_skin_id":1,"skins":[1]})", false, true, 4, 0},
      {R"({"gold":7,"unlocked_stage":1e12,"current_skin_id":1,"skins":[1]})", false, true, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A copy left by the previous row would otherwise pass for one made by this row.
    store->DeleteKey("user_unreadable");
    store->SetString("user", c.text);
    LogCapture log;
    PlayerPrefSO& next = Restart();
    if (c.isDefault) {
      EXPECT_EQ(UserText(), NewUserText());
    } else {
      EXPECT_EQ(next.userModel().unlocked_stage, c.stage);
      EXPECT_EQ(next.userModel().gold, c.gold);
    }
    EXPECT_EQ(store->GetString("user_unreadable"),
              c.keptAside ? std::optional<std::string>(c.text) : std::nullopt);
    EXPECT_EQ(store->GetString("user"), c.text) << "nothing is lost until the next save";
    EXPECT_EQ(log.Contains(LogLevel::Warning, "PlayerPrefSO: the stored"), c.warned);
  }
  store->SetInt("user", 5);
  // The comma operator makes Restart finish before UserText reads the new asset. As two separate
  // arguments their order would not be fixed.
  EXPECT_EQ((Restart(), UserText()), NewUserText()) << "a record that is not even a text";
}

// Every case of the JSON test suite as the stored record: never a crash, and either the record
// or the new-player record. What JSON must refuse always gives the new-player record.
TEST_F(PlayerPrefCase, SurvivesEveryJsonTestSuiteTextAsTheStoredRecord) {
  const fs::path folder = fs::path(SKYLEAP_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
  // The suite is optional test data, so a missing folder skips the test and does not fail it.
  if (!fs::exists(folder)) {
    GTEST_SKIP() << "no JSON test suite at " << folder;
  }
  // Hundreds of damaged records would flood the output with warnings, so echoing is off until the
  // loop is done.
  engine::Log::SetEcho(false);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files.push_back(entry.path());
  }
  // Guards against a folder that exists but is nearly empty, where the loop would pass without
  // testing much.
  ASSERT_GT(files.size(), 300u);
  int records = 0;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const std::string text = ReadAll(file);
    store->DeleteKey("user_unreadable");
    store->DeleteKey("user");
    // The store may refuse a text. Then there is no user key and the defaults load, so the
    // kept-aside check below applies only when the text was stored.
    const bool stored = store->SetString("user", text);
    PlayerPrefSO& next = Restart();
    const bool isDefault = UserText() == NewUserText();
    // The suite marks texts a parser must reject with the prefix n_; rfind from position 0 tests
    // for just that prefix.
    if (name.rfind("n_", 0) == 0) {
      EXPECT_TRUE(isDefault);
      // Blank text is left out of this check, as it holds nothing to keep.
      if (stored && text.find_first_not_of(" \t\r\n") != std::string::npos) {
        EXPECT_EQ(store->GetString("user_unreadable"), text);
      }
    }
    if (!isDefault) {
      ++records;
      // Whatever was read can be saved and read back.
      next.SaveUserInPlayerPref();
      // Taken after the save, which adds a save id and a stamp, so the restart has to give back
      // exactly this record.
      const std::string saved = UserText();
      EXPECT_EQ((Restart(), UserText()), saved);
    }
  }
  engine::Log::SetEcho(true);
  // Without this the loop could pass with every text falling back to the new-player record, and
  // the save and reload branch would never run.
  EXPECT_GT(records, 0) << "some texts are JSON objects and read as records";
}

// Loading the language needs the service. When it is gone the asset keeps the language it had in
// memory, here ZH_CN, and ignores the stored ZH_TW, while the volume is still read from the store.
TEST_F(PlayerPrefCase, WithoutTheLocalizationServiceTheLanguageIsLeftAlone) {
  prefs->ResetState();
  prefs->SetLanguage("ZH_CN");
  // Destroyed at once and not at the end of a frame, so the service is already gone when
  // ResetState runs.
  engine.scene().DestroyImmediate(game::LocalizationService::Instance()->gameObject());
  store->SetFloat("sfx_volume", 0.25f);
  store->SetString("language", "ZH_TW");
  prefs->ResetState();
  EXPECT_EQ(prefs->Language(), "ZH_CN");
  EXPECT_EQ(prefs->SfxVolume(), 0.25f) << "everything else still loads";
}

}  // namespace
