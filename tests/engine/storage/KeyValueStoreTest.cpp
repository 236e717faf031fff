/*
 * Checks what a KeyValueStore keeps across a restart, which values it refuses and how it recovers
 * from a file or folder it cannot use. A restart is played by building a second store on the same
 * folder, so that its answers come from what the first one saved. Each test has a TempDir of its
 * own, declared ahead of the stores so that it is destroyed after them. Where log lines matter, a
 * LogCapture is set up before the call that is expected to log.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using testing_support::ModeOf;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

TEST(KeyValueStore, EveryTypeSurvivesARestartAndEmptyTextIsStillAKey) {
  TempDir dir;
  {
    KeyValueStore store(dir.path());
    EXPECT_TRUE(store.SetString("language", "ZH_TW"));
    EXPECT_TRUE(store.SetString("token_expire", ""));
    EXPECT_TRUE(store.SetInt("can_ask_to_review", 0));
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int, and the
    // minus sign applies only after the literal has its type.
    EXPECT_TRUE(store.SetInt("big", -2147483647 - 1));
    EXPECT_TRUE(store.SetFloat("sfx_volume", 0.8f));
    EXPECT_TRUE(store.SetString("user", R"({"current_skin_id":1,"skins":[1],"name":"李"})"));
  }
  KeyValueStore reopened(dir.path());
  EXPECT_EQ(reopened.GetString("language"), "ZH_TW");
  EXPECT_TRUE(reopened.HasKey("token_expire"));
  EXPECT_EQ(reopened.GetString("token_expire"), "");
  EXPECT_FALSE(reopened.HasKey("token"));
  // Without a fallback the getter returns an optional: nullopt for a missing key, but a held ""
  // for token_expire above.
  EXPECT_EQ(reopened.GetString("token"), std::nullopt);
  EXPECT_EQ(reopened.GetInt("can_ask_to_review"), 0);
  EXPECT_EQ(reopened.GetInt("big"), -2147483647 - 1);
  EXPECT_EQ(reopened.GetFloat("sfx_volume"), 0.8f);
  EXPECT_EQ(reopened.GetString("user"), R"({"current_skin_id":1,"skins":[1],"name":"李"})");
  // The file is the player's own and reads as plain numbers.
  EXPECT_EQ(ModeOf(reopened.path()), 0600u);
  EXPECT_NE(ReadAll(reopened.path()).find("\"sfx_volume\":0.8"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "preferences.json.tmp"));
}

TEST(KeyValueStore, GettersOfAnotherTypeGiveTheFallback) {
  TempDir dir;
  KeyValueStore store(dir.path());
  store.SetString("s", "1");
  store.SetInt("i", 3);
  store.SetFloat("f", 2.5f);
  // Text is not parsed: "1" does not read as the number 1.
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "x"), "x");
  EXPECT_EQ(store.GetInt("f", -1), -1);  // no truncation of 2.5
  // The one conversion accepted here is int to float: 3 comes back as 3.0f, not as the fallback.
  EXPECT_EQ(store.GetFloat("i", -1.0f), 3.0f);
  EXPECT_EQ(store.GetFloat("missing", 1.0f), 1.0f);
}

TEST(KeyValueStore, DeleteRemovesOneKeyForGoodAndDeleteAllEverything) {
  TempDir dir;
  {
    KeyValueStore store(dir.path());
    store.SetString("token", "abc");
    store.SetInt("keep", 1);
    EXPECT_TRUE(store.DeleteKey("token"));
    EXPECT_FALSE(store.HasKey("token"));
    // Deleting a key that does not exist counts as success, so the result does not tell whether
    // the key was there.
    EXPECT_TRUE(store.DeleteKey("never-there"));
  }
  {
    KeyValueStore store(dir.path());
    EXPECT_FALSE(store.HasKey("token"));
    EXPECT_EQ(store.GetInt("keep"), 1);
    EXPECT_TRUE(store.DeleteAll());
  }
  EXPECT_FALSE(KeyValueStore(dir.path()).HasKey("keep"));
}

TEST(KeyValueStore, ValuesJsonCannotHoldAreRefusedWithoutHarm) {
  TempDir dir;
  LogCapture log;
  KeyValueStore store(dir.path());
  store.SetString("name", "ok");
  EXPECT_FALSE(store.SetString("name", std::string("bad \xff\xfe text")));
  // Keys are checked like values: \xc3 opens a two-byte UTF-8 sequence whose second byte is
  // absent.
  EXPECT_FALSE(store.SetString(std::string("k\xc3"), "v"));
  // JSON has no notation for NaN or infinity, so neither can be stored.
  EXPECT_FALSE(store.SetFloat("sfx_volume", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(store.SetFloat("sfx_volume", std::numeric_limits<float>::infinity()));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not valid UTF-8"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not finite"));
  EXPECT_FALSE(store.HasKey("sfx_volume"));
  // The refused write must leave the earlier value alone in the file as well as in memory.
  EXPECT_EQ(KeyValueStore(dir.path()).GetString("name"), "ok");
}

TEST(KeyValueStore, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // The bytes are a std::string so that the binary case can begin with a zero byte; its explicit
  // length of 4 keeps the three bytes after it.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"garbage", "not json at all"},
      {"truncated", R"({"language":"EN","user":"{\"gold\":)"},
      {"empty", ""},
      {"not an object", R"(["language","EN"])"},
      {"binary", std::string("\0\x01\x02{", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteAll(dir / "preferences.json", c.bytes);
    LogCapture log;
    KeyValueStore store(dir.path());
    EXPECT_FALSE(store.HasKey("language"));
    // Stops the test unless exactly one line was logged, since the next checks index the first.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("preferences.json.corrupt"), std::string::npos);
    EXPECT_EQ(ReadAll(dir / "preferences.json.corrupt"), c.bytes);
    // The store works on: the next write makes a good file and the corrupt copy stays.
    EXPECT_TRUE(store.SetString("language", "EN"));
    EXPECT_EQ(KeyValueStore(dir.path()).GetString("language"), "EN");
    EXPECT_EQ(ReadAll(dir / "preferences.json.corrupt"), c.bytes);
  }
}

// Building a store is enough to move a bad file aside, hence the blocks that do nothing else. The
// second copy gets the suffix .1 because the plain name is taken.
TEST(KeyValueStore, ASecondCorruptFileDoesNotReplaceTheFirstCopy) {
  TempDir dir;
  WriteAll(dir / "preferences.json", "first");
  { KeyValueStore store(dir.path()); }
  WriteAll(dir / "preferences.json", "second");
  { KeyValueStore store(dir.path()); }
  EXPECT_EQ(ReadAll(dir / "preferences.json.corrupt"), "first");
  EXPECT_EQ(ReadAll(dir / "preferences.json.corrupt.1"), "second");
}

TEST(KeyValueStore, AFolderInPlaceOfTheFileIsMovedAsideToo) {
  TempDir dir;
  std::filesystem::create_directory(dir / "preferences.json");
  LogCapture log;
  KeyValueStore store(dir.path());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a regular file"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "preferences.json.corrupt"));
  EXPECT_TRUE(store.SetInt("x", 1));
}

TEST(KeyValueStore, AFailedCommitIsReportedAndTheValueIsKeptInMemory) {
  TempDir dir;
  const auto folder = dir / "gone";
  std::filesystem::create_directory(folder);
  KeyValueStore store(folder);
  // This remove deletes a folder only when it is empty, so the test also relies on the constructor
  // having written no file.
  std::filesystem::remove(folder);
  LogCapture log;
  EXPECT_FALSE(store.SetInt("has_local_unsaved_change", 1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to save preferences"));
  // False meant "not saved" here, unlike for an invalid value, which is dropped.
  EXPECT_EQ(store.GetInt("has_local_unsaved_change"), 1);
  // Once the folder is back, the next write saves everything held.
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(store.SetInt("other", 2));
  EXPECT_EQ(KeyValueStore(folder).GetInt("has_local_unsaved_change"), 1);
}

}  // namespace
