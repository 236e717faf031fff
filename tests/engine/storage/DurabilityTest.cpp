#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::KeyValueStore;

// A record spanning more than a disk page, so that a torn write would show: its number, then a
// filler that depends on the number.
std::string Record(int n) {
  return std::to_string(n) + ":" + std::string(6000, static_cast<char>('a' + n % 26));
}

// The number of the stored record (0 before the first), or -1 when it is not well formed.
int NumberIn(const KeyValueStore& store) {
  if (!store.HasKey("record")) {
    return 0;
  }
  const std::string record = store.GetString("record", "");
  const auto colon = record.find(':');
  if (colon == std::string::npos || colon == 0) {
    return -1;
  }
  const int n = std::stoi(record.substr(0, colon));
  return record == Record(n) ? n : -1;
}

// Loads the store and reports the record it found, then commits the following records one by
// one, reporting each commit on `report`, until it is killed.
[[noreturn]] void CommitUntilKilled(const std::filesystem::path& dir, int report) {
  engine::Log::SetEcho(false);
  KeyValueStore store(dir);
  int n = NumberIn(store);
  if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
    ::_exit(4);
  }
  for (++n;; ++n) {
    if (!store.SetString("record", Record(n))) {
      ::_exit(3);
    }
    if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
      ::_exit(4);
    }
  }
}

// The last number the writer reported, or `fallback` when it reported none.
int LastReported(int report, int fallback) {
  int last = fallback;
  int n = 0;
  while (::read(report, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
    last = n;
  }
  return last;
}

// Kills and reaps the writer however the round ends, so a failed check leaves no process behind.
class Writer {
 public:
  explicit Writer(pid_t pid) : pid_(pid) {}
  ~Writer() {
    if (pid_ > 0) {
      Kill();
    }
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The wait status of the killed writer.
  int Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

TEST(KeyValueStoreDurability, AWriterKilledAtRandomMomentsAlwaysLeavesACommittedRecord) {
  testing_support::TempDir dir;
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<int> lifetimeUs(0, 4000);
  int committed = 0;  // the record known to be on the disk
  for (int round = 0; round < 100; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      CommitUntilKilled(dir.path(), pipeFds[1]);
    }
    Writer writer(child);
    ::close(pipeFds[1]);
    int loaded = -1;
    ASSERT_EQ(::read(pipeFds[0], &loaded, sizeof loaded), static_cast<ssize_t>(sizeof loaded));
    ASSERT_EQ(loaded, committed);
    // Once its first commit is through, the writer is killed at a random point of the ones
    // that follow, however fast or slow this machine commits.
    int first = -1;
    ASSERT_EQ(::read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    ASSERT_EQ(first, committed + 1);
    std::this_thread::sleep_for(std::chrono::microseconds(lifetimeUs(random)));
    const int status = writer.Kill();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    const int reported = LastReported(pipeFds[0], first);
    ::close(pipeFds[0]);

    engine::LogCapture log;
    KeyValueStore store(dir.path());
    EXPECT_TRUE(log.lines().empty()) << "round " << round << ": " << log.lines()[0].text;
    const int found = NumberIn(store);
    // Either the last commit it reported, or one more that finished before it could report.
    ASSERT_TRUE(found == reported || found == reported + 1)
        << "round " << round << ": found " << found << ", last reported " << reported;
    committed = found;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "preferences.json.corrupt"));
}

}  // namespace
