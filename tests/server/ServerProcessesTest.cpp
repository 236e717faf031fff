/*
 * Tests what several server processes, or one server before and after a stop, must agree on
 * through their shared storage. One group passes a single player between three servers, on SQLite
 * and on PostgreSQL. The other stops a server while several threads save, restarts it on the same
 * folder and compares each record with the last save that was acknowledged. RecordFor and IsWhole
 * belong together: the first derives the fields from one number, and the second checks that they
 * still fit.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/ApiClient.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerProcess.h"

namespace server_test {
namespace {

using nlohmann::json;

std::filesystem::path TempDir() {
  char pattern[] = "/tmp/skyleap-server-test-XXXXXX";
  return mkdtemp(pattern);
}

// A record whose every field follows from n, so that a mixed record shows.
json RecordFor(int n) {
  // For n = 1305 the stage is 305, the skin is 1 + 3 = 4 and the time is "save 1305". All seven
  // skins are owned, so whichever one n selects is valid.
  return {{"gold", n},
          {"unlocked_stage", n % 1000},
          {"save_id", ""},
          {"updated_at", "save " + std::to_string(n)},
          {"current_skin_id", 1 + n % 7},
          {"skins", {1, 2, 3, 4, 5, 6, 7}}};
}

// Takes n back from the gold and recomputes the rest, so fields from two different saves do not
// fit together. It must change along with RecordFor.
bool IsWhole(const json& record) {
  const int n = record["gold"];
  return record["unlocked_stage"] == n % 1000 &&
         record["updated_at"] == "save " + std::to_string(n) &&
         record["current_skin_id"] == 1 + n % 7;
}

// Log in on the first, save on the second, read on the third: one player, three processes.
void OnePlayerAcrossThreeServers(const std::filesystem::path& dir,
                                 const std::vector<std::string>& args) {
  // All three get the same folder and options, and that is all they share.
  ServerProcess a(dir, args), b(dir, args), c(dir, args);
  ApiClient onA(a.port()), onB(b.port()), onC(c.port());
  ASSERT_EQ(onA.Post("/api/v1/users/login",
                     {{"platform", "mobile"}, {"platform_user_id", "65-12345812"}, {"pin", ""}})
                .status,
            200);
  // The PIN is read from the output of A, which handled the login request, but B has to accept it.
  // So the pending login must be in the storage and not in A's memory.
  const ApiReply auth = onB.Post("/api/v1/auth", {{"platform", "mobile"},
                                                  {"platform_user_id", "65-12345812"},
                                                  {"pin", a.PinFor("65-*****812")}});
  ASSERT_EQ(auth.status, 200) << auth.body;
  const std::string token = auth.Json()["token"];
  ASSERT_EQ(onC.Get("/api/v1/me", token).status, 200);
  ASSERT_EQ(onB.Put("/api/v1/me", RecordFor(42), token).status, 200);
  EXPECT_EQ(onC.Get("/api/v1/me", token).Json()["gold"], 42);
  // The resend cool-down is shared too.
  EXPECT_EQ(onC.Post("/api/v1/users/phone_pin", {{"phone", "65-12345812"}}).status, 429);
  // Refreshed on A and used on B: new tokens are shared as well.
  const std::string fresh = onA.Get("/api/v1/refresh_token", token).Json()["token"];
  EXPECT_EQ(onB.Get("/api/v1/me", fresh).Json()["gold"], 42);
}

TEST(ServerProcesses, ThreeServersShareOneSqliteFile) {
  const std::filesystem::path dir = TempDir();
  OnePlayerAcrossThreeServers(dir, {});
  std::filesystem::remove_all(dir);
}

TEST(ServerProcesses, ThreeServersShareOnePostgresDatabase) {
  PostgresCluster cluster;
  std::string why;
  // A machine without PostgreSQL skips the case instead of failing it.
  if (!cluster.Start(why)) {
    GTEST_SKIP() << "PostgreSQL cases skipped: " << why;
  }
  const std::filesystem::path dir = TempDir();
  // The servers live inside this call, so they are gone before the cluster's destructor stops the
  // database.
  OnePlayerAcrossThreeServers(dir, {"--database", cluster.Url()});
  std::filesystem::remove_all(dir);
}

// Players saving as fast as they can while the server is stopped: every save that was
// acknowledged is there after a restart, and no record is a mix of two saves.
void SavesSurviveAStop(bool hard) {
  const std::filesystem::path dir = TempDir();
  constexpr int PLAYERS = 6;
  std::vector<std::string> tokens;
  auto server = std::make_unique<ServerProcess>(dir);
  {
    ApiClient client(server->port());
    for (int i = 0; i < PLAYERS; ++i) {
      const std::string digits = std::to_string(81234560 + i);
      tokens.push_back(client.LogIn(*server, "65-" + digits, "65-*****" + digits.substr(5)));
      ASSERT_FALSE(tokens.back().empty());
      // Reads the record once with each token before the saves begin, as a token must have seen
      // the newest record to replace it.
      client.Get("/api/v1/me", tokens.back());
    }
  }
  // Sized once and never grown, because atomics cannot be moved. Each thread writes only its own
  // entry.
  std::vector<std::atomic<int>> acknowledged(PLAYERS);
  std::atomic<int> saves{0};
  std::vector<std::thread> players;
  for (int i = 0; i < PLAYERS; ++i) {
    // i and the port are copied: i changes as the loop goes on, and with its own port the thread
    // never touches server while the main thread stops it.
    players.emplace_back([&, i, port = server->port()] {
      ApiClient client(port);
      for (int n = 1;; ++n) {
        const ApiReply reply = client.Put("/api/v1/me", RecordFor(n), tokens[i]);
        // The loop has no other end: the first request that fails after the stop finishes the
        // thread, which lets the joins below return.
        if (reply.status != 200) {
          return;
        }
        acknowledged[i] = n;
        ++saves;
      }
    });
  }
  // Waits for 200 saves over all players, so that the stop comes while they are busy.
  while (saves < 200) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const int status = server->Stop(hard);
  for (std::thread& t : players) {
    t.join();
  }
  // Only SIGTERM lets the server choose its exit status. After SIGKILL, Stop returns 137.
  if (!hard) {
    EXPECT_EQ(status, 0);
  }
  server = std::make_unique<ServerProcess>(dir);
  ApiClient client(server->port());
  for (int i = 0; i < PLAYERS; ++i) {
    // The old tokens are used without a new login, so they must have survived the stop too.
    const json record = client.Get("/api/v1/me", tokens[i]).Json();
    EXPECT_TRUE(IsWhole(record)) << record.dump();
    // The save in flight at the stop may or may not have landed; none before it was lost.
    EXPECT_GE(record["gold"].get<int>(), acknowledged[i].load()) << i;
    // A player sends save n + 1 only after the reply to n, so at most one is unacknowledged. With
    // 37 acknowledged, the gold may be 37 or 38 and nothing else.
    EXPECT_LE(record["gold"].get<int>(), acknowledged[i].load() + 1) << i;
  }
  server.reset();
  std::filesystem::remove_all(dir);
}

TEST(ServerProcesses, SigtermDuringSavesLosesNoAcknowledgedSave) {
  SavesSurviveAStop(false);
}

TEST(ServerProcesses, KillDuringSavesLeavesEveryRecordOldOrNew) {
  SavesSurviveAStop(true);
}

}  // namespace
}  // namespace server_test
