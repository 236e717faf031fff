/*
 * Checks which web pages the server lets read its replies. One test runs a server with two allowed
 * origins, sends it requests with chosen Origin headers and inspects the raw reply headers. The
 * other starts the server binary with malformed origins and expects it to exit with an error that
 * explains the option.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/server/ServerProcess.h"

namespace {

using server_test::ServerProcess;

constexpr const char* PAGE = "http://127.0.0.1:8000";

struct RawReply {
  long status = 0;
  std::string headers;  // lower-case names, one "name: value" a line
};

// libcurl hands over one header line per call, line end included. Only the name is lowered, so
// "Vary: Origin" becomes "vary: Origin" and values can still be compared exactly. The status line
// has no colon and is added unchanged.
std::size_t CollectHeader(char* data, std::size_t size, std::size_t count, void* user) {
  std::string line(data, size * count);
  const std::size_t colon = line.find(':');
  for (std::size_t i = 0; i < colon && colon != std::string::npos; ++i) {
    line[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
  }
  static_cast<RawReply*>(user)->headers += line;
  return size * count;
}

// Without a write function libcurl would print the body to standard output. The full size is
// returned because anything less counts as a failed write.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// One request as a browser sends it from a page: its Origin, and for a preflight the method
// it asks about.
RawReply Send(int port, const std::string& method, const std::string& origin) {
  RawReply reply;
  CURL* curl = curl_easy_init();
  const std::string url =
      "http://127.0.0.1:" + std::to_string(port) + "/api/v1/app/version/android";
  curl_slist* headers = curl_slist_append(nullptr, ("Origin: " + origin).c_str());
  headers = curl_slist_append(headers, "Access-Control-Request-Method: GET");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CollectHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

TEST(ServerCors, OnlyTheAllowedPageGetsTheBrowsersPermission) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/skyleap-cors-test-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  {
    // The enclosing block ends the server before its folder is removed.
    ServerProcess server(dir, {"--allow-origin", PAGE, "--allow-origin", "https://play.example"});
    // The line end is part of the text searched for, so a longer origin that merely starts with
    // PAGE does not match.
    const std::string allowed = std::string("access-control-allow-origin: ") + PAGE + "\r\n";
    struct Case {
      const char* method;
      const char* origin;
      long status;
      bool permitted;
    };
    const Case cases[] = {
        {"GET", PAGE, 200, true},
        {"OPTIONS", PAGE, 204, true},
        {"GET", "http://127.0.0.1:8001", 200, false},  // another port is another page
        {"GET", "http://127.0.0.1:8000.evil", 200, false},
        {"OPTIONS", "https://evil.example", 0, false},  // not answered as a preflight
    };
    for (const Case& c : cases) {
      const RawReply reply = Send(server.port(), c.method, c.origin);
      SCOPED_TRACE(std::string(c.method) + " from " + c.origin + "\n" + reply.headers);
      // A status of 0 in the table stands for any status but 204.
      if (c.status != 0) {
        EXPECT_EQ(reply.status, c.status);
      } else {
        EXPECT_NE(reply.status, 204);
      }
      // Looks for the header with whatever value, so a page that is not permitted fails the test
      // even if the server names a different origin or "*".
      EXPECT_EQ(reply.headers.find("access-control-allow-origin: ") != std::string::npos,
                c.permitted);
      if (c.permitted) {
        EXPECT_NE(reply.headers.find(allowed), std::string::npos);
        // Vary tells caches that the reply depends on the Origin, so one page's permission is not
        // served to another.
        EXPECT_NE(reply.headers.find("vary: Origin"), std::string::npos);
      }
      // The allowed headers are expected on a permitted preflight and must be absent from all the
      // other replies, the permitted GET included.
      const bool preflight = c.permitted && std::string(c.method) == "OPTIONS";
      EXPECT_EQ(reply.headers.find("access-control-allow-headers: Authorization, Content-Type") !=
                    std::string::npos,
                preflight);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerCors, AnythingButAnExactOriginIsRefusedAtStart) {
  for (const char* value :
       {"*", "https://play.example/", "ftp://play.example", "play.example", "https://"}) {
    // The quotes keep the shell from expanding "*", and 2>&1 is needed because popen reads
    // standard output alone.
    const std::string command =
        std::string(SKYLEAP_SERVER_BIN) + " --allow-origin '" + value + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
      output += buffer.data();
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << value;
    // The exit code is not enough: a shell that cannot find the binary also ends with a non-zero
    // one.
    EXPECT_NE(output.find("--allow-origin takes a page's origin"), std::string::npos)
        << value << ": " << output;
  }
}

}  // namespace
