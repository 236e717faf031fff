// Any bytes as a request to the server's API, on a real SQLite store: every reply is a JSON
// object, nothing throws, and a refused write leaves the player's stored record as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/ProtocolLog.h"
#include "server/Accounts.h"
#include "server/Api.h"
#include "server/Crypto.h"
#include "server/PinSender.h"
#include "server/Records.h"
#include "server/Schema.h"
#include "server/ServerLog.h"
#include "server/SqliteDatabase.h"

namespace {

constexpr const char* PHONE = "65-81234567";

// Keeps the last PIN instead of printing it.
class KeptPinSender : public server::PinSender {
 public:
  bool Send(const std::string&, const std::string& pin) override {
    last = pin;
    return true;
  }
  std::string last;
};

struct World {
  std::filesystem::path dir;
  std::optional<server::Crypto> crypto;
  std::unique_ptr<server::SqliteDatabase> database;
  KeptPinSender sender;
  std::unique_ptr<server::Accounts> accounts;
  std::unique_ptr<server::Records> records;
  std::unique_ptr<server::ServerLog> log;
  std::unique_ptr<server::Api> api;
  // A logged-in player's "Bearer …" header.
  std::string authorization;
};

World* world = nullptr;

server::HttpReply Call(std::string method, std::string path, std::string body,
                       std::string authorization) {
  return world->api->Handle(
      {std::move(method), std::move(path), std::move(authorization), std::move(body), "127.0.0.1"});
}

nlohmann::json JsonObjectOrAbort(const server::HttpReply& reply) {
  nlohmann::json value = nlohmann::json::parse(reply.body, nullptr, false);
  if (!value.is_object()) {
    std::fprintf(stderr, "reply %d is not a JSON object: %s\n", reply.status, reply.body.c_str());
    std::abort();
  }
  return value;
}

void LogIn() {
  const std::string login =
      nlohmann::json{{"platform", "mobile"}, {"platform_user_id", PHONE}, {"pin", ""}}.dump();
  Call("POST", "/api/v1/users/login", login, "");
  const std::string auth = nlohmann::json{
      {"platform", "mobile"},
      {"platform_user_id", PHONE},
      {"pin",
       world->sender.last}}.dump();
  const server::HttpReply reply = Call("POST", "/api/v1/auth", auth, "");
  const nlohmann::json token = JsonObjectOrAbort(reply);
  if (reply.status != 200 || !token.contains("token")) {
    std::fprintf(stderr, "the fuzzer's player could not log in: %s\n", reply.body.c_str());
    std::abort();
  }
  world->authorization = "Bearer " + token["token"].get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  protocol::ProtocolLog::SetSink([](protocol::ProtocolLog::Level, std::string_view) {});
  world = new World;
  char pattern[] = "/tmp/skyleap-server-fuzz-XXXXXX";
  world->dir = mkdtemp(pattern);
  std::string error;
  world->crypto = server::Crypto::Open(world->dir, error);
  if (!world->crypto) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  world->database = std::make_unique<server::SqliteDatabase>(world->dir / "skyleap.db");
  server::Schema::Create(*world->database);
  world->accounts =
      std::make_unique<server::Accounts>(*world->database, *world->crypto, world->sender);
  world->records = std::make_unique<server::Records>(*world->database);
  world->log = std::make_unique<server::ServerLog>(std::fopen("/dev/null", "w"));
  world->api =
      std::make_unique<server::Api>(*world->accounts, *world->records, "1.0.0", *world->log);
  LogIn();
  std::atexit([] { std::filesystem::remove_all(world->dir); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The first byte picks the request, the rest is its body (or, for the credential requests,
  // the Authorization header).
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const server::HttpReply before = Call("GET", "/api/v1/me", "", world->authorization);
  server::HttpReply reply;
  switch (data[0] % 6) {
    case 0:
      reply = Call("POST", "/api/v1/users/login", rest, "");
      break;
    case 1:
      reply = Call("POST", "/api/v1/users/phone_pin", rest, "");
      break;
    case 2:
      reply = Call("POST", "/api/v1/auth", rest, "");
      break;
    case 3:
      reply = Call("GET", "/api/v1/me", "", rest);
      break;
    case 4:
      reply = Call("GET", "/api/v1/refresh_token", "", rest);
      break;
    default:
      reply = Call("PUT", "/api/v1/me", rest, world->authorization);
      break;
  }
  JsonObjectOrAbort(reply);
  if (reply.status != 200) {
    const server::HttpReply after = Call("GET", "/api/v1/me", "", world->authorization);
    if (after.body != before.body) {
      std::fprintf(stderr, "a refused request (%d) changed the record:\n%s\n%s\n", reply.status,
                   before.body.c_str(), after.body.c_str());
      std::abort();
    }
  }
  return 0;
}
