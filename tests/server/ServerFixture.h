#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/server/ApiClient.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/SqliteFile.h"

namespace server_test {

inline const char* const UNAUTHORIZED = R"({"err_code":401,"message":"user_unauthorized"})";

// A fresh data folder with one server on SQLite, a client, and the server's file for edits.
class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/skyleap-server-test-XXXXXX";
    dir = mkdtemp(pattern);
    server = std::make_unique<ServerProcess>(dir);
    client = std::make_unique<ApiClient>(server->port());
    db = std::make_unique<SqliteFile>(dir);
  }
  void TearDown() override {
    db.reset();
    client.reset();
    server.reset();
    std::filesystem::remove_all(dir);
  }

  // A logged-in player for a number of the form "65-8123456N".
  std::string LogIn(int n) {
    const std::string digits = std::to_string(81234560 + n);
    return client->LogIn(*server, "65-" + digits, "65-*****" + digits.substr(5));
  }

  // Lets the number ask for a PIN again at once, as if its last one were long ago.
  void ForgetPinSends() { db->Exec("DELETE FROM pin_sends"); }

  std::filesystem::path dir;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<ApiClient> client;
  std::unique_ptr<SqliteFile> db;
};

}  // namespace server_test
