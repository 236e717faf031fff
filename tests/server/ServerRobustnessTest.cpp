/*
 * Sends the server broken or unexpected input, over HTTP and on its command line, and checks that
 * it answers with the right error and keeps working. The HTTP tests use the fixture's server and
 * compare the player's record or a later request with what went before. The command-line test runs
 * the binary to its end, and the PIN sender test starts its own server because it needs an extra
 * option.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace server_test {
namespace {

using ServerRobustness = ServerFixture;

TEST_F(ServerRobustness, EveryJsonParsingSuiteFileIsRefusedAndStoresNothing) {
  const std::filesystem::path suite =
      std::filesystem::path(SKYLEAP_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
  // The suite is optional test data, so its absence skips the test.
  if (!std::filesystem::is_directory(suite)) {
    GTEST_SKIP() << "no JSON parsing suite at " << suite;
  }
  const std::string token = LogIn(1);
  ASSERT_FALSE(token.empty());
  const std::string before = client->Get("/api/v1/me", token).body;
  // Packs four row counts into one number, so a single comparison covers all the tables. One user,
  // one token, one PIN send and no challenges give 1010100.
  const std::string counts =
      "SELECT (SELECT COUNT(*) FROM users) * 1000000 + (SELECT COUNT(*) FROM tokens) * 10000 +"
      " (SELECT COUNT(*) FROM pin_sends) * 100 + (SELECT COUNT(*) FROM challenges)";
  const std::int64_t stored = db->Number(counts);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(suite)) {
    // Binary mode sends the file's bytes as they are, including invalid UTF-8 and NULs.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    // None of the suite's files holds the fields these requests need, so even those that are valid
    // JSON must be refused. The exact status depends on the file, hence the three choices.
    for (const char* path : {"/api/v1/users/login", "/api/v1/users/phone_pin", "/api/v1/auth"}) {
      const ApiReply reply = client->Send("POST", path, body);
      EXPECT_TRUE(reply.status == 400 || reply.status == 413 || reply.status == 422)
          << path << " " << entry.path().filename() << " " << reply.status;
    }
    // Carries a valid token, so the refusal must come from the body and not from a 401.
    const ApiReply put = client->Send("PUT", "/api/v1/me", body, "Bearer " + token);
    EXPECT_TRUE(put.status == 400 || put.status == 413 || put.status == 422)
        << entry.path().filename() << " " << put.status;
  }
  // Without this, an empty or incomplete suite folder would pass unnoticed.
  EXPECT_GT(files, 300);
  EXPECT_EQ(client->Get("/api/v1/me", token).body, before);
  EXPECT_EQ(db->Number(counts), stored);
}

TEST_F(ServerRobustness, OversizedMalformedAndUnknownRequestsGetJsonErrors) {
  const std::string token = LogIn(1);
  // 17 KiB of spaces contain no JSON at all, yet the answer must be 413 and not 400, so the size
  // is judged before the content.
  const ApiReply big =
      client->Send("PUT", "/api/v1/me", std::string(17 * 1024, ' '), "Bearer " + token);
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(big.Json()["err_code"], 413);
  struct Case {
    const char* method;
    const char* path;
    const char* body;
    long status;
  };
  // An empty body and a JSON array count as malformed (400) just as cut-off JSON does. A known
  // path with the wrong method gives 405, while an unknown path, or a version request that names
  // no platform, gives 404.
  const Case cases[] = {
      {"POST", "/api/v1/auth", "{\"platform\":", 400},
      {"POST", "/api/v1/users/login", "", 400},
      {"POST", "/api/v1/users/login", "[]", 400},
      {"GET", "/api/v1/nothing", "", 404},
      {"GET", "/", "", 404},
      {"DELETE", "/api/v1/me", "", 405},
      {"GET", "/api/v1/users/login", "", 405},
      {"GET", "/api/v1/app/version/", "", 404},
  };
  for (const Case& c : cases) {
    const ApiReply reply = client->Send(c.method, c.path, c.body);
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path;
    // value gives the empty string when there is no message, so a missing one fails here as well.
    EXPECT_FALSE(reply.Json().value("message", "").empty()) << c.path;
  }
  // The server must still serve a normal request after all of these.
  EXPECT_EQ(client->Get("/api/v1/me", token).status, 200);
}

TEST(ServerCommandLine, HelpVersionAndBadOptions) {
  const CommandResult help = RunServerCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--pin-sender"), std::string::npos);
  const CommandResult version = RunServerCommand({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "skyleap-server " SKYLEAP_VERSION "\n");
  // Covers an unknown option, a missing value and values out of range or of the wrong form, such
  // as port 70000 above the maximum of 65535. Each must end the program with 2 instead of starting
  // a server.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--bogus"},
                                             {"--listen"},
                                             {"--listen", "127.0.0.1"},
                                             {"--listen", "127.0.0.1:70000"},
                                             {"--pin-sender", "sms"},
                                             {"--database", "mysql://x"},
                                             {"--min-version", "one"},
                                             {"--threads", "0"}}) {
    const CommandResult result = RunServerCommand(bad);
    EXPECT_EQ(result.status, 2) << bad[0];
    // RunServerCommand joins both output streams, so it does not matter which one carries the
    // usage text.
    EXPECT_NE(result.output.find("usage:"), std::string::npos);
  }
}

TEST(ServerPinSender, AnExecSenderGetsTheNumberAndThePin) {
  char pattern[] = "/tmp/skyleap-server-test-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const std::filesystem::path script = dir / "send.sh";
  {
    // The inner scope closes the script before the server runs it: the text is then written out,
    // and a file still open for writing cannot be executed.
    std::ofstream out(script);
    // The script writes its two arguments, the number and the PIN, to a file that the test reads
    // back below.
    out << "#!/bin/sh\necho \"$1 $2\" > " << (dir / "sent").string() << "\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  {
    ServerProcess server(dir / "data", {"--pin-sender", "exec:" + script.string()});
    ApiClient client(server.port());
    EXPECT_EQ(client.Post("/api/v1/users/phone_pin", {{"phone", "65-812"}}).status, 200);
    // With an exec sender the PIN must not be printed to the console too.
    EXPECT_EQ(server.Output().find("PIN for"), std::string::npos);
  }
  std::ifstream sent(dir / "sent");
  std::string phone, pin;
  sent >> phone >> pin;
  EXPECT_EQ(phone, "65-812");
  EXPECT_EQ(pin.size(), 6u);
  // The key file must have mode 0600 exactly; the mask leaves out bits other than the permissions.
  // The server makes the data folder itself, as only its parent exists before the start.
  EXPECT_EQ(std::filesystem::status(dir / "data" / "server.key").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace server_test
