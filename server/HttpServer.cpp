#include "server/HttpServer.h"

// Beast 1.74 under C++20 needs <utility> before the Asio headers.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

class Session;

// The sessions alive, so that a stop can reach every connection.
struct SessionRegistry {
  std::mutex mutex;
  std::set<std::shared_ptr<Session>> sessions;
  bool stopping = false;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, const HttpServer::Handler& handler,
          const HttpServer::AccessLogger& logger, SessionRegistry& registry,
          asio::thread_pool& blocking, bool quickGets)
      : stream_(std::move(socket)),
        handler_(handler),
        logger_(logger),
        registry_(registry),
        blocking_(blocking),
        quickGets_(quickGets) {
    beast::error_code ec;
    const tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
    address_ = ec ? std::string("unknown") : peer.address().to_string();
    stream_.socket().set_option(tcp::no_delay(true), ec);
  }

  void Start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); });
  }

  // From the stop: an idle connection closes now, a busy one after its reply.
  void Shutdown() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      self->closing_ = true;
      if (self->reading_) {
        beast::error_code ec;
        self->stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
        self->stream_.close();
      }
    });
  }

 private:
  void Read() {
    parser_.emplace();
    parser_->body_limit(HttpServer::BODY_LIMIT);
    reading_ = true;
    stream_.expires_after(std::chrono::seconds(HttpServer::IO_TIMEOUT_SECONDS));
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    reading_ = false;
    if (ec == http::error::body_limit) {
      HttpRequest request;
      request.method = std::string(parser_->get().method_string());
      request.path = Path(parser_->get().target());
      request.address = address_;
      Reply(request, {413, R"({"err_code":413,"message":"The request body is too large."})"}, false,
            std::chrono::steady_clock::now());
      return;
    }
    if (ec) {
      // Closed by the peer, timed out, stopped, or not HTTP: nothing to answer.
      Close();
      return;
    }
    const auto started = std::chrono::steady_clock::now();
    http::request<http::string_body>& raw = parser_->get();
    auto request = std::make_shared<HttpRequest>(
        HttpRequest{.method = std::string(raw.method_string()),
                    .path = Path(raw.target()),
                    .authorization = std::string(raw[http::field::authorization]),
                    .body = std::move(raw.body()),
                    .address = address_});
    const bool keepAlive = raw.keep_alive();
    if (quickGets_ && raw.method() == http::verb::get) {
      // Reads answer at once on this thread.
      Reply(*request, handler_(*request), keepAlive && !closing_, started);
      return;
    }
    // Writes may wait for storage: they wait on the blocking pool while this thread serves
    // other connections, and the reply comes back to this connection's thread. The guard keeps
    // the serving threads running until the reply is back, even in a stop.
    asio::post(blocking_, [self = shared_from_this(), request, keepAlive, started,
                           guard = asio::make_work_guard(stream_.get_executor())] {
      HttpReply reply = self->handler_(*request);
      asio::post(self->stream_.get_executor(),
                 [self, request, reply = std::move(reply), keepAlive, started]() mutable {
                   self->Reply(*request, std::move(reply), keepAlive && !self->closing_, started);
                 });
    });
  }

  void Reply(const HttpRequest& request, HttpReply reply, bool keepAlive,
             std::chrono::steady_clock::time_point started) {
    response_.emplace(static_cast<http::status>(reply.status), 11);
    response_->set(http::field::content_type, "application/json");
    response_->keep_alive(keepAlive);
    response_->body() = std::move(reply.body);
    response_->prepare_payload();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
    logger_(request, reply.status, micros);
    stream_.expires_after(std::chrono::seconds(HttpServer::IO_TIMEOUT_SECONDS));
    http::async_write(stream_, *response_,
                      [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                        if (ec || !keepAlive || self->closing_) {
                          self->Close();
                        } else {
                          self->Read();
                        }
                      });
  }

  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
    const std::lock_guard lock(registry_.mutex);
    registry_.sessions.erase(shared_from_this());
  }

  static std::string Path(beast::string_view target) {
    const std::string_view view(target.data(), target.size());
    return std::string(view.substr(0, view.find('?')));
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::string_body>> response_;
  const HttpServer::Handler& handler_;
  const HttpServer::AccessLogger& logger_;
  SessionRegistry& registry_;
  asio::thread_pool& blocking_;
  bool quickGets_;
  std::string address_;
  bool reading_ = false;
  bool closing_ = false;
};

}  // namespace

struct HttpServer::Impl {
  Impl(Handler h, AccessLogger l, bool q)
      : handler(std::move(h)), logger(std::move(l)), quickGets(q) {}

  // Connections are dealt out to the serving threads in turn; each thread runs its own
  // io_context, so a connection's handlers never need a lock or a strand.
  void Accept() {
    asio::io_context& target = contexts.empty() ? io : *contexts[next++ % contexts.size()];
    acceptor.async_accept(target, [this](beast::error_code ec, tcp::socket socket) {
      if (ec) {
        // Closed by the stop; anything else (out of descriptors) tries again.
        if (acceptor.is_open()) {
          Accept();
        }
        return;
      }
      std::shared_ptr<Session> session;
      {
        const std::lock_guard lock(registry.mutex);
        if (registry.stopping) {
          return;
        }
        session = std::make_shared<Session>(std::move(socket), handler, logger, registry, blocking,
                                            quickGets);
        registry.sessions.insert(session);
      }
      session->Start();
      Accept();
    });
  }

  Handler handler;
  AccessLogger logger;
  bool quickGets;
  // The acceptor's context, run by the calling thread; `contexts` are the other threads'.
  asio::io_context io{1};
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
  std::size_t next = 0;
  tcp::acceptor acceptor{io};
  SessionRegistry registry;
  asio::thread_pool blocking{HttpServer::BLOCKING_THREADS};
};

HttpServer::HttpServer(Handler handler, AccessLogger logger, bool quickGets)
    : impl_(std::make_unique<Impl>(std::move(handler), std::move(logger), quickGets)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(const std::string& host, std::uint16_t port, std::string& error) {
  beast::error_code ec;
  const asio::ip::address address = asio::ip::make_address(host, ec);
  if (ec) {
    error = "not an IP address: " + host;
    return false;
  }
  const tcp::endpoint endpoint(address, port);
  tcp::acceptor& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) {
    acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  }
  if (!ec) {
    acceptor.bind(endpoint, ec);
  }
  if (!ec) {
    acceptor.listen(asio::socket_base::max_listen_connections, ec);
  }
  if (ec) {
    error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
    acceptor.close(ec);
    return false;
  }
  return true;
}

std::uint16_t HttpServer::port() const {
  beast::error_code ec;
  return impl_->acceptor.local_endpoint(ec).port();
}

void HttpServer::Run(int threads) {
  for (int i = 1; i < threads; ++i) {
    impl_->contexts.push_back(std::make_unique<asio::io_context>(1));
    impl_->keepRunning.push_back(asio::make_work_guard(*impl_->contexts.back()));
  }
  impl_->Accept();
  std::vector<std::thread> pool;
  for (const std::unique_ptr<asio::io_context>& context : impl_->contexts) {
    pool.emplace_back([&context] { context->run(); });
  }
  impl_->io.run();
  for (std::thread& t : pool) {
    t.join();
  }
  impl_->blocking.join();
}

void HttpServer::Stop() {
  asio::post(impl_->io, [this] {
    beast::error_code ec;
    impl_->acceptor.close(ec);
    std::set<std::shared_ptr<Session>> sessions;
    {
      const std::lock_guard lock(impl_->registry.mutex);
      impl_->registry.stopping = true;
      sessions = impl_->registry.sessions;
    }
    for (const std::shared_ptr<Session>& session : sessions) {
      session->Shutdown();
    }
    // The other threads end once their connections have closed.
    impl_->keepRunning.clear();
  });
}

}  // namespace server
