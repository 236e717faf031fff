#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/HttpExchange.h"

namespace server {

// A keep-alive HTTP/1.1 server on Boost.Beast. Requests that may block (a durable save, a
// database across the network) are handled on a pool of BLOCKING_THREADS, so that the serving
// threads go on with other connections and many saves can share one commit; GET requests are
// handled on the serving threads themselves when `quickGets` says they are fast. Each connection's
// requests are answered in order. Bodies over BODY_LIMIT get a 413, stalled reads and writes end
// the connection after IO_TIMEOUT.
class HttpServer {
 public:
  static constexpr std::size_t BODY_LIMIT = 16 * 1024;
  static constexpr int IO_TIMEOUT_SECONDS = 5;
  static constexpr int BLOCKING_THREADS = 64;

  using Handler = std::function<HttpReply(const HttpRequest&)>;
  // Called after each reply with the request, the status and the time spent in microseconds.
  using AccessLogger = std::function<void(const HttpRequest&, int status, std::int64_t micros)>;

  HttpServer(Handler handler, AccessLogger logger, bool quickGets = true);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds host:port (port 0 picks a free one). False with a reason when the address is unusable.
  bool Listen(const std::string& host, std::uint16_t port, std::string& error);
  std::uint16_t port() const;

  // Serves on `threads` threads until Stop; returns when every connection is closed.
  void Run(int threads);
  // Stops accepting, lets requests in flight get their replies, then closes every connection.
  // Safe from any thread and from a signal watcher.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
