/*
 * Checks how secrets are stored, which store is picked and that the token stays out of the log.
 * FileCredentialStore keeps its values in one file inside a given directory, so a test opens a
 * second store on the same directory to see what really reached the disk. CredentialStore::Open
 * chooses the kind of store, and the tests steer it through DBUS_SESSION_BUS_ADDRESS: no bus, a
 * silent one, and one without a keyring. Each of these must end in the private file.
 */
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/FileCredentialStore.h"
#include "tests/engine/storage/ScopedEnv.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::CredentialStore;
using engine::FileCredentialStore;
using engine::LogCapture;
using engine::LogLevel;
using testing_support::ModeOf;
using testing_support::ReadAll;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteAll;

constexpr const char* kToken = "eyJhbGciOiJIUzI1NiJ9.c2VjcmV0LXRva2Vu.q1w2e3r4t5y6";

// Looks for the whole secret and for its last 12 characters. The secret must have at least 12, as
// with fewer the subtraction wraps around and substr throws.
void ExpectNoLineShows(const LogCapture& log, const std::string& secret) {
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    // Not even a telling piece of it.
    EXPECT_EQ(line.text.find(secret.substr(secret.size() - 12)), std::string::npos) << line.text;
  }
}

TEST(FileCredentialStore, TokenRoundTripsInAFileOnlyTheUserCanRead) {
  TempDir dir;
  const mode_t old = ::umask(0);  // a permissive umask must not widen the file
  {
    // The scope closes this store before the file is looked at, so the later checks cannot be
    // answered from its memory.
    FileCredentialStore store(dir.path());
    EXPECT_EQ(store.Load("token"), std::nullopt);
    EXPECT_TRUE(store.Save("token", kToken));
    EXPECT_TRUE(store.Save("empty", ""));
  }
  ::umask(old);
  const auto file = dir / FileCredentialStore::FILE_NAME;
  EXPECT_EQ(ModeOf(file), 0600u);
  // The token must not end up among the ordinary preferences.
  EXPECT_FALSE(std::filesystem::exists(dir / "preferences.json"));

  FileCredentialStore reopened(dir.path());
  EXPECT_EQ(reopened.Load("token"), kToken);
  EXPECT_EQ(reopened.Load("empty"), "");  // stored but empty is not "none"
  EXPECT_TRUE(reopened.Delete("token"));
  // Deleting a key that is already gone counts as success.
  EXPECT_TRUE(reopened.Delete("token"));
  EXPECT_EQ(FileCredentialStore(dir.path()).Load("token"), std::nullopt);
  // Searches the raw text, since a failed Load alone would not prove that the token has left the
  // disk.
  EXPECT_EQ(ReadAll(file).find(kToken), std::string::npos);
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST(FileCredentialStore, AFileOpenToOthersIsMadePrivateAgain) {
  TempDir dir;
  { FileCredentialStore(dir.path()).Save("token", kToken); }
  const auto file = dir / FileCredentialStore::FILE_NAME;
  ::chmod(file.c_str(), 0644);
  LogCapture log;
  FileCredentialStore store(dir.path());
  // Checked before any Load or Save, so it is the constructor that must restore the mode, and the
  // log capture has to be in place before it.
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "private again"));
  EXPECT_EQ(store.Load("token"), kToken);
}

TEST(FileCredentialStore, NoLogLineEverShowsTheToken) {
  TempDir dir;
  LogCapture log;
  {
    FileCredentialStore store(dir.path());
    store.Save("token", kToken);
    store.Load("token");
    store.Delete("token");
    store.Save("token", kToken);
  }
  // A damaged file holding the token: the JSON parser's own message would quote it.
  const auto file = dir / FileCredentialStore::FILE_NAME;
  // The stray commas come after the complete token, so the text is invalid JSON although the
  // secret in it is whole.
  WriteAll(file, std::string("{\"token\":\"") + kToken + "\" ,, }");
  {
    FileCredentialStore store(dir.path());
    EXPECT_EQ(store.Load("token"), std::nullopt);
    // The damaged file is set aside under this name, and as it still holds the token it must be
    // private too.
    EXPECT_EQ(ModeOf(dir / "credentials.json.corrupt"), 0600u);
  }
  // The second kind of damage: the text breaks off inside the string, with no closing quote.
  WriteAll(file, std::string("{\"token\":\"") + kToken);
  { FileCredentialStore store(dir.path()); }
  // A secret that is not text, and a save that cannot reach the disk.
  {
    FileCredentialStore store(dir.path());
    // The byte 0xff never occurs in UTF-8, so this value cannot be written as JSON text, and Save
    // has to report that by returning false.
    EXPECT_FALSE(store.Save("token", std::string(kToken) + "\xff"));
    // Takes the directory away under the open store, so the next Save has nowhere to write.
    std::filesystem::remove_all(dir.path());
    EXPECT_FALSE(store.Save("token", kToken));
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unreadable"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to save credentials"));
  ExpectNoLineShows(log, kToken);
}

TEST(CredentialStore, WithoutASessionBusTheTokenGoesToThePrivateFile) {
  TempDir dir;
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  LogCapture log;
  std::unique_ptr<CredentialStore> store = CredentialStore::Open(dir.path());
  EXPECT_STREQ(store->kind(), "private file");
  EXPECT_TRUE(store->Save("token", kToken));
  // A separately opened store finds the token, so it went through the file and not just through
  // the first object.
  EXPECT_EQ(CredentialStore::Open(dir.path())->Load("token"), kToken);
  EXPECT_TRUE(std::filesystem::exists(dir / FileCredentialStore::FILE_NAME));
  ExpectNoLineShows(log, kToken);
}

// A bus address whose socket accepts connections and never says a word: a stuck desktop
// session must not freeze the game's start.
TEST(CredentialStore, ASilentBusFallsBackQuicklyInsteadOfHanging) {
  TempDir dir;
  const auto socketPath = dir / "bus";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies one byte less than the array holds; the address was zeroed, so the path always ends in
  // a null.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The kernel completes connections into the backlog without any call to accept. The client
  // therefore connects and then waits for an answer that never comes.
  ASSERT_EQ(::listen(listener, 4), 0);
  const std::string busAddress = "unix:path=" + socketPath.string();
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str());

  // The steady clock is not moved by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<CredentialStore> store = CredentialStore::Open(dir.path());
  // The listener is closed only after this, because a closed socket would refuse the connection at
  // once and the wait would not be tested.
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ::close(listener);
  EXPECT_STREQ(store->kind(), "private file");
  EXPECT_LT(elapsed, std::chrono::seconds(3));
}

// A real session bus on which no keyring runs, as on a desktop without one.
TEST(CredentialStore, ABusWithoutAKeyringFallsBackToThePrivateFile) {
  if (::access("/usr/bin/dbus-daemon", X_OK) != 0) {
    GTEST_SKIP() << "dbus-daemon is not installed";
  }
  TempDir dir;
  // The address is chosen here and handed to the daemon, so it need not be read from the daemon's
  // output.
  const std::string busAddress = "unix:path=" + (dir / "bus").string();
  const std::string addressOption = "--address=" + busAddress;
  const pid_t daemon = ::fork();
  ASSERT_GE(daemon, 0);
  // The child turns into the daemon. If that fails, _exit ends it at once, so it never goes on
  // with the test as a second copy.
  if (daemon == 0) {
    ::execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
            addressOption.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Waits for the socket to appear, for at most 200 times 10 ms, or 2 s.
  for (int i = 0; i < 200 && !std::filesystem::exists(dir / "bus"); ++i) {
    ::usleep(10000);
  }
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str());
  // The daemon must still be running while the store is chosen. It is stopped right afterwards,
  // and waitpid collects it so that no zombie is left.
  std::unique_ptr<CredentialStore> store = CredentialStore::Open(dir.path());
  ::kill(daemon, SIGTERM);
  ::waitpid(daemon, nullptr, 0);
  EXPECT_STREQ(store->kind(), "private file");
}

}  // namespace
