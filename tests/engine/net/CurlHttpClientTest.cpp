#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/CurlHttpClient.h"
#include "tests/engine/net/LoopbackServer.h"

namespace {

using engine::CurlHttpClient;
using engine::HttpOutcome;
using engine::HttpRequest;
using engine::HttpResponse;
using testnet::LoopbackServer;

// Owns the engine that each test's client is built on. As a fixture member, engine_ outlives the
// clients, which are locals of the test bodies.
class CurlHttpClientTest : public ::testing::Test {
 protected:
  CurlHttpClientTest() { engine::Log::SetEcho(false); }

  // Steps the client until nothing is in flight (or a generous limit for a stuck transfer).
  void Drain(CurlHttpClient& client) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.inFlight() > 0 && std::chrono::steady_clock::now() < limit) {
      client.Step(20);
    }
  }

  // Sends one request and steps the client until its reply is in. If Drain gives up first, the
  // expectation fails and a default HttpResponse is returned, so the caller never reads an empty
  // optional.
  HttpResponse SendOne(CurlHttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> got;
    // The callback writes to got by reference while Drain is stepping, not during this call.
    client.Send(std::move(request), [&got](const HttpResponse& r) { got = r; });
    Drain(client);
    EXPECT_TRUE(got.has_value());
    return got.value_or(HttpResponse{});
  }

  engine::Engine engine_;
};

TEST_F(CurlHttpClientTest, SendsMethodHeadersAndJsonBodyAndReportsTheReply) {
  LoopbackServer server([](const LoopbackServer::Request&) {
    return LoopbackServer::Reply{LoopbackServer::Http(200, R"({"version":"1.0.0"})")};
  });
  CurlHttpClient client(engine_);
  // Constructing the client is enough to make it findable on the engine as its HttpClient.
  EXPECT_EQ(engine_.Find<engine::HttpClient>(), &client);
  HttpRequest request;
  request.method = "PUT";
  request.url = server.base() + "/api/v1/me";
  request.headers = {{"Authorization", "Bearer abc"}};
  request.jsonBody = R"({"gold":5})";
  const HttpResponse reply = SendOne(client, request);
  EXPECT_EQ(reply.outcome, HttpOutcome::Success);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, R"({"version":"1.0.0"})");

  // The server records a request before it answers, so once the reply has arrived the request is
  // in this copy.
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "PUT");
  EXPECT_EQ(requests[0].path, "/api/v1/me");
  EXPECT_NE(requests[0].head.find("Authorization: Bearer abc"), std::string::npos);
  // The request sets no Content-Type itself; the client has to add it along with the JSON body.
  EXPECT_NE(requests[0].head.find("Content-Type: application/json"), std::string::npos);
  EXPECT_EQ(requests[0].body, R"({"gold":5})");
}

TEST_F(CurlHttpClientTest, ErrorStatusesRedirectsAndBrokenRepliesAreReportedOnce) {
  // One raw server reply and the response expected from it. Status 0 stands for a transfer that
  // produced no HTTP status.
  struct Case {
    const char* name;
    std::string reply;
    HttpOutcome outcome;
    long status;
    std::string body;
  };
  // Success covers more than 2xx: the 302 is handed over as it came, with its Location left
  // unvisited, while 401 and 422 are StatusError and keep their body.
  const std::vector<Case> cases = {
      {"error status with body", LoopbackServer::Http(422, R"({"message":"bad"})"),
       HttpOutcome::StatusError, 422, R"({"message":"bad"})"},
      {"error status without body", LoopbackServer::Http(401, ""), HttpOutcome::StatusError, 401,
       ""},
      {"redirect not followed",
       LoopbackServer::Http(302, "", "Location: http://127.0.0.1:1/elsewhere\r\n"),
       HttpOutcome::Success, 302, ""},
      {"not HTTP at all", "hello\r\n\r\n", HttpOutcome::TransportError, 0, ""},
      {"closed without a reply", "", HttpOutcome::TransportError, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler reads c by reference on a server thread. The server is destroyed, and its
    // threads joined, at the end of each round, before c moves on.
    LoopbackServer server(
        [&c](const LoopbackServer::Request&) { return LoopbackServer::Reply{c.reply}; });
    CurlHttpClient client(engine_);
    HttpRequest request;
    request.url = server.base() + "/x";
    const HttpResponse reply = SendOne(client, request);
    EXPECT_EQ(reply.outcome, c.outcome);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.body);
    // A single recorded request shows that a failed or broken reply is not retried.
    EXPECT_EQ(server.requests().size(), 1u);
  }
}

TEST_F(CurlHttpClientTest, RefusedAddressesFailInTheNextStepNeverInsideSend) {
  CurlHttpClient client(engine_);
  // Other schemes are refused, and so is plain http to a host other than loopback, even one in a
  // private range such as 10.0.0.1.
  for (const std::string url : {"ftp://127.0.0.1/x", "http://example.com/api/v1/me",
                                "http://10.0.0.1/x", "not an address", "", "file:///etc/passwd"}) {
    SCOPED_TRACE(url);
    bool called = false;
    HttpResponse got;
    HttpRequest request;
    request.url = url;
    client.Send(request, [&](const HttpResponse& r) {
      called = true;
      got = r;
    });
    EXPECT_FALSE(called);
    // A refused request still counts as in flight until Step delivers its failure. A loop like
    // Drain, which waits on inFlight, therefore cannot finish before the completion has run.
    EXPECT_EQ(client.inFlight(), 1u);
    client.Step(0);
    EXPECT_TRUE(called);
    EXPECT_EQ(got.outcome, HttpOutcome::TransportError);
    EXPECT_EQ(client.inFlight(), 0u);
  }
}

TEST_F(CurlHttpClientTest, UnreachableSlowAndOversizedRepliesAreTransportErrors) {
  // A port nobody listens on: take one, then close it.
  int closedPort = 0;
  {
    // The handler is never reached; this server exists only to have the system pick a port.
    LoopbackServer gone([](const LoopbackServer::Request&) { return LoopbackServer::Reply{}; });
    closedPort = gone.port();
  }
  CurlHttpClient client(engine_);
  HttpRequest unreachable;
  unreachable.url = "http://127.0.0.1:" + std::to_string(closedPort) + "/x";
  const HttpResponse refused = SendOne(client, unreachable);
  EXPECT_EQ(refused.outcome, HttpOutcome::TransportError);
  EXPECT_EQ(refused.status, 0);
  EXPECT_TRUE(refused.body.empty());

  LoopbackServer slow([](const LoopbackServer::Request&) {
    return LoopbackServer::Reply{LoopbackServer::Http(200, "{}"), std::chrono::milliseconds(3000)};
  });
  CurlHttpClient::Settings quick;
  // The reply is held back for 3000 ms, so the client must give up by itself after 200 ms. The
  // server cuts its wait short when destroyed, so the test does not last the full delay.
  quick.totalTimeoutMs = 200;
  client.SetSettings(quick);
  HttpRequest late;
  late.url = slow.base() + "/x";
  EXPECT_EQ(SendOne(client, late).outcome, HttpOutcome::TransportError);

  LoopbackServer big([](const LoopbackServer::Request&) {
    return LoopbackServer::Reply{LoopbackServer::Http(200, std::string(5000, 'x'))};
  });
  // Built from the defaults rather than from quick, so the 200 ms timeout is not passed on and the
  // size limit is what fails this transfer.
  CurlHttpClient::Settings small;
  small.maxReplyBytes = 1000;
  client.SetSettings(small);
  HttpRequest large;
  large.url = big.base() + "/x";
  const HttpResponse tooLarge = SendOne(client, large);
  // The server did send a 200, but 5000 bytes exceed the limit of 1000: the whole reply becomes a
  // transport error and no partial body is handed over.
  EXPECT_EQ(tooLarge.outcome, HttpOutcome::TransportError);
  EXPECT_TRUE(tooLarge.body.empty());
}

TEST_F(CurlHttpClientTest, CompletionsRunInReplyOrderAndAThrowingOneHarmsNoOther) {
  LoopbackServer server([](const LoopbackServer::Request& request) {
    // The slow request is sent first but answered 400 ms later, so completion order must be the
    // reverse of sending order. This relies on the server answering connections in parallel.
    const bool slow = request.path == "/slow";
    return LoopbackServer::Reply{LoopbackServer::Http(200, slow ? "\"slow\"" : "\"fast\""),
                                 std::chrono::milliseconds(slow ? 400 : 0)};
  });
  CurlHttpClient client(engine_);
  std::vector<std::string> order;
  HttpRequest slow;
  slow.url = server.base() + "/slow";
  HttpRequest fast;
  fast.url = server.base() + "/fast";
  client.Send(slow, [&order](const HttpResponse& r) { order.push_back(r.body); });
  client.Send(fast, [&order](const HttpResponse& r) {
    order.push_back(r.body);
    // The fast completion runs first, so its exception is thrown while the slow request is still
    // waiting for its own completion.
    throw std::runtime_error("boom");
  });
  EXPECT_EQ(client.inFlight(), 2u);
  // Capturing starts before Drain because the completions, and the error logged for the throwing
  // one, happen inside it.
  engine::LogCapture log;
  Drain(client);
  EXPECT_EQ(order, (std::vector<std::string>{"\"fast\"", "\"slow\""}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(CurlHttpClientTest, TheDebugLogShowsNoHeaderNorBody) {
  LoopbackServer server([](const LoopbackServer::Request&) {
    return LoopbackServer::Reply{LoopbackServer::Http(200, R"({"token":"reply-secret"})")};
  });
  CurlHttpClient client(engine_);
  client.SetDebugLog(true);
  engine::LogCapture log;
  HttpRequest request;
  request.method = "POST";
  request.url = server.base() + "/api/v1/auth";
  request.headers = {{"Authorization", "Bearer header-secret"}};
  request.jsonBody = R"({"platform_user_id":"65-81234567","pin":"735911"})";
  SendOne(client, request);
  // Without any logged line the loop below would pass without checking anything.
  ASSERT_FALSE(log.lines().empty());
  EXPECT_TRUE(log.Contains("/api/v1/auth"));
  for (const engine::LogLine& line : log.lines()) {
    // The needles cover a request header, the reply body and the request body. Only the address
    // may show up in the log.
    for (const char* secret : {"header-secret", "reply-secret", "81234567", "735911", "Bearer"}) {
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
  }
}

}  // namespace
