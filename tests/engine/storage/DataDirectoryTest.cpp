/*
 * Checks where the data directory lies and how it is created, with the environment replaced for
 * each case and a temporary folder for anything that touches the disk. Prepare returns the path it
 * made ready, or nothing after logging an error.
 */
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "tests/engine/storage/ScopedEnv.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::DataDirectory;
using testing_support::ModeOf;
using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(DataDirectory, DefaultFollowsXdgDataHomeAndOtherwiseTheHomeFolder) {
  // Stays in force for all three blocks, while each of them sets its own XDG_DATA_HOME.
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(DataDirectory::Default(), "/data/xdg/skyleap");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // invalid by the XDG rules: ignored
    EXPECT_EQ(DataDirectory::Default(), "/home/player/.local/share/skyleap");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataDirectory::Default(), "/home/player/.local/share/skyleap");
  }
}

TEST(DataDirectory, PrepareCreatesEveryMissingFolderPrivateToTheUser) {
  TempDir dir;
  const mode_t old = ::umask(0);  // the mode must not depend on the caller's umask
  ScopedEnv xdg("XDG_DATA_HOME", (dir / "share").c_str());
  // No directory is given, so the path is built from the variable set above.
  const std::optional<std::filesystem::path> made = DataDirectory::Prepare({});
  ::umask(old);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(*made, dir / "share" / "skyleap");
  // Two levels were missing, and the outer one must be as private as the last.
  EXPECT_EQ(ModeOf(dir / "share"), 0700u);
  EXPECT_EQ(ModeOf(*made), 0700u);
  // An explicit --data-dir wins, and asking again for an existing folder is fine.
  EXPECT_EQ(DataDirectory::Prepare(dir / "mine"), dir / "mine");
  EXPECT_EQ(DataDirectory::Prepare(dir / "mine"), dir / "mine");
}

TEST(DataDirectory, AFileInTheWayIsAClearErrorNotACrash) {
  TempDir dir;
  testing_support::WriteAll(dir / "taken", "x");
  engine::LogCapture log;
  EXPECT_FALSE(DataDirectory::Prepare(dir / "taken").has_value());
  // Here the obstacle is a parent of the wanted folder, not the folder itself.
  EXPECT_FALSE(DataDirectory::Prepare(dir / "taken" / "below").has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "data directory"));
}

}  // namespace
