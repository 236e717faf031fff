/*
 * Checks that AtomicFile::Write replaces a file completely or not at all, by putting obstacles
 * where its temporary file goes: the target's name with ".tmp" added. Write returns nothing on
 * success and a message on failure.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/storage/AtomicFile.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::AtomicFile;
using testing_support::ModeOf;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

TEST(AtomicFile, AWriteThatCannotFinishLeavesTheOldFileAsItWas) {
  TempDir dir;
  const auto file = dir / "preferences.json";
  ASSERT_EQ(AtomicFile::Write(file, "old", 0600), std::nullopt);
  // A folder where the temporary file must go: the new contents can never be written.
  std::filesystem::create_directory(dir / "preferences.json.tmp");
  const std::optional<std::string> failure = AtomicFile::Write(file, "new", 0600);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("temporary file"), std::string::npos) << *failure;
  EXPECT_EQ(ReadAll(file), "old");
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST(AtomicFile, AStaleTemporaryFileOpenToOthersDoesNotLeakItsMode) {
  TempDir dir;
  const auto file = dir / "credentials.json";
  const auto temp = dir / "credentials.json.tmp";
  // Longer than the new contents, so a leftover that was reused without being emptied would show
  // as extra text after "{}".
  WriteAll(temp, "left over by a crash, much longer than the new contents");
  ::chmod(temp.c_str(), 0666);
  ASSERT_EQ(AtomicFile::Write(file, "{}", 0600), std::nullopt);
  EXPECT_EQ(ReadAll(file), "{}");
  // The mode comes from the call, not from the 0666 of the leftover.
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_FALSE(std::filesystem::exists(temp));
}

}  // namespace
