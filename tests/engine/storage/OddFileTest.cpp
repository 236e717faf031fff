#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::FileCredentialStore;
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

// Both private files of the data directory, opened and written the way the game does.
struct StoreKind {
  const char* file;
  std::function<bool(const std::filesystem::path&)> openAndSave;
};

const StoreKind kStores[] = {
    {KeyValueStore::FILE_NAME,
     [](const std::filesystem::path& dir) {
       KeyValueStore store(dir);
       return store.SetString("language", "EN");
     }},
    {FileCredentialStore::FILE_NAME,
     [](const std::filesystem::path& dir) {
       FileCredentialStore store(dir);
       return store.Save("token", "abc");
     }},
};

bool MakeSocket(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

TEST(OddFiles, AFifoSocketOrDeviceInPlaceOfAFileIsRefusedAtOnceAndMovedAside) {
  const struct {
    const char* what;
    std::function<bool(const std::filesystem::path&)> make;
  } odd[] = {
      {"fifo", [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"socket", MakeSocket},
      {"device",
       [](const std::filesystem::path& p) {
         std::error_code ec;
         std::filesystem::create_symlink("/dev/zero", p, ec);
         return !ec;
       }},
  };
  for (const StoreKind& store : kStores) {
    for (const auto& o : odd) {
      SCOPED_TRACE(std::string(store.file) + " as a " + o.what);
      TempDir dir;
      // Before the fix opening a FIFO without a writer blocked forever.
      ASSERT_TRUE(o.make(dir / store.file));
      LogCapture log;
      EXPECT_TRUE(store.openAndSave(dir.path()));
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "unreadable"));
      std::error_code ec;
      EXPECT_TRUE(std::filesystem::exists(
          std::filesystem::symlink_status(dir / (std::string(store.file) + ".corrupt"), ec)));
      EXPECT_TRUE(std::filesystem::is_regular_file(dir / store.file));
    }
  }
}

// Runs body as the unprivileged `nobody` in a child process when we are root (root reads any
// file); otherwise in this process, the file's read bit taken away. Returns body's result.
bool RunWithoutReadRight(const std::filesystem::path& dir, const std::filesystem::path& file,
                         const std::function<bool()>& body) {
  if (::geteuid() != 0) {
    ::chmod(file.c_str(), 0);
    const bool result = body();
    ::chmod(file.c_str(), 0600);
    return result;
  }
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) {
    ADD_FAILURE() << "no user nobody";
    return false;
  }
  // The folder is open to nobody: a careless store could rename over the file it cannot read.
  ::chmod(dir.c_str(), 0777);
  ::chmod(file.c_str(), 0600);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
      ::_exit(3);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << "could not become nobody";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(OddFiles, AFileThatCannotBeReadIsLeftAsItIsAndNeverWrittenOver) {
  for (const StoreKind& store : kStores) {
    SCOPED_TRACE(store.file);
    TempDir dir;
    const std::string bytes = R"({"language":"ZH_TW","token":"old"})";
    WriteAll(dir / store.file, bytes);
    const bool saved = RunWithoutReadRight(dir.path(), dir / store.file, [&] {
      LogCapture log;
      const bool save = store.openAndSave(dir.path());
      // The log says why, and that the file stays.
      return !save && log.Contains(LogLevel::Warning, "left as it is");
    });
    EXPECT_TRUE(saved) << "the save was not refused, or the log did not say so";
    EXPECT_EQ(ReadAll(dir / store.file), bytes);
    // Nothing was moved aside or left beside it.
    std::error_code ec;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path(), ec),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(OddFiles, AHugeForeignValueIsKeptApartAndLeftOutOfLaterSaves) {
  TempDir dir;
  const std::string huge(KeyValueStore::LARGE_VALUE_BYTES + 1, 'x');
  WriteAll(dir / "preferences.json", R"({"language":"EN","blob":")" + huge + R"("})");
  {
    LogCapture log;
    KeyValueStore store(dir.path());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "preferences.json.large"));
    EXPECT_EQ(store.GetString("language"), "EN");
    EXPECT_TRUE(store.SetInt("gold", 5));
  }
  EXPECT_LT(ReadAll(dir / "preferences.json").size(), 100u);
  EXPECT_EQ(nlohmann::json::parse(ReadAll(dir / "preferences.json.large")).at("blob"), huge);
  // A second big value later joins the first rather than replacing it.
  WriteAll(dir / "preferences.json", R"({"other":")" + huge + R"("})");
  { KeyValueStore store(dir.path()); }
  const auto kept = nlohmann::json::parse(ReadAll(dir / "preferences.json.large"));
  EXPECT_EQ(kept.size(), 2u);
}

}  // namespace
