#pragma once

#include <cstddef>
#include <memory>

#include "engine/app/EngineSystem.h"
#include "engine/net/HttpClient.h"

namespace engine {

class Engine;

// The HTTP client over libcurl's multi interface, stepped by the frame loop: no thread of ours.
// Every frame's EndFrame moves the transfers on without blocking (or, when pollMs is set and
// requests are in flight, waits at most that long for the network: a headless run then keeps
// pace with the server instead of racing through frames) and runs the completions of the
// finished ones in the order they finished.
//
// Safety: only http and https; plain http only to a loopback address; TLS peer and host
// verification always on; no redirects followed; connect and whole-request time-outs; replies
// beyond maxReplyBytes are dropped as transport errors. A refused request fails in the next
// EndFrame like any other.
//
// The client adds itself to the engine's frame and registers as its HttpClient
// (engine.Find<HttpClient>()) for its lifetime.
class CurlHttpClient : public HttpClient, public EngineSystem {
 public:
  struct Settings {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    int pollMs = 0;
    std::size_t maxReplyBytes = 1 << 20;
  };

  explicit CurlHttpClient(Engine& engine);
  CurlHttpClient(Engine& engine, Settings settings);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Send(HttpRequest request, Completion completion) override;
  std::size_t inFlight() const override;
  void SetDebugLog(bool enabled) override;
  bool debugLog() const;

  // Applies to requests sent afterwards (pollMs at once).
  void SetSettings(const Settings& settings);
  const Settings& settings() const;

  SystemOrder order() const override { return SystemOrder::Network; }
  void EndFrame(Engine& engine) override;
  // One step of the transfers, waiting at most waitMs for the network while any is in flight,
  // then the completions of the finished ones. EndFrame is Step(pollMs).
  void Step(int waitMs);

 private:
  struct Impl;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
