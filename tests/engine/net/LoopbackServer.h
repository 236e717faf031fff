/*
 * Gives tests a real HTTP peer with scripted replies. The constructor opens the listener and
 * starts one thread that accepts; each connection then gets a worker thread that reads one
 * request, records it, calls the handler and sends the result. Handlers thus run off the test's
 * thread, possibly several at once, and whatever they capture must outlive the server. The
 * destructor ends and joins all of these threads.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testnet {

// A tiny HTTP server of the tests' own on 127.0.0.1 and a free port: it reads each request
// (headers and a Content-Length body), asks the handler for the raw reply bytes and how long to
// wait before sending them, sends them and closes the connection. It keeps every request it read.
class LoopbackServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string head;  // the request line and headers as received
    std::string body;
  };
  // The bytes go out unchanged, so a reply need not be valid HTTP; with no bytes the connection
  // just closes.
  struct Reply {
    std::string bytes;
    std::chrono::milliseconds delay{0};
  };
  using Handler = std::function<Reply(const Request&)>;

  // A whole reply with a status, a JSON body and Content-Length.
  static std::string Http(int status, const std::string& body,
                          const std::string& extraHeaders = {}) {
    // Content-Length follows extraHeaders directly, so each extra header must bring its own
    // "\r\n".
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Type: application/json\r\nConnection: close\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it took.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since Serve uses the listening socket at once.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    // Set before the socket is shut down, so that workers waiting out a delay stop and Serve
    // leaves its loop.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // The accepting thread must end before workers_ is walked: Serve appends to that vector
    // without a lock.
    thread_.join();
    for (std::thread& worker : workers_) {
      worker.join();
    }
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stopping_) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      // Shutting down the listener makes accept fail, which is how the loop normally ends.
      if (connection < 0) {
        return;
      }
      workers_.emplace_back([this, connection] { Answer(connection); });
    }
  }

  void Answer(int connection) {
    std::string data;
    char chunk[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    while (true) {
      if (headEnd == std::string::npos) {
        // Searches all the data again after each read, because the blank line can be split between
        // two chunks.
        headEnd = data.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
          // Total bytes to wait for: a 100-byte head with Content-Length 10 gives 100 + 4 + 10 =
          // 114.
          wanted = headEnd + 4 + ContentLength(data.substr(0, headEnd));
        }
      }
      if (headEnd != std::string::npos && data.size() >= wanted) {
        break;
      }
      const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
      // The peer closed or failed before the request was complete; it is neither recorded nor
      // answered.
      if (got <= 0) {
        ::close(connection);
        return;
      }
      data.append(chunk, static_cast<std::size_t>(got));
    }
    Request request;
    request.head = data.substr(0, headEnd);
    request.body = data.substr(headEnd + 4);
    // For "PUT /api/v1/me HTTP/1.1" the spaces are at 3 and 14, so the path is the 10 characters
    // from 4.
    const std::size_t space = request.head.find(' ');
    const std::size_t space2 = request.head.find(' ', space + 1);
    request.method = request.head.substr(0, space);
    request.path = request.head.substr(space + 1, space2 - space - 1);
    {
      // Recorded before the reply goes out, so a client holding its reply can count on finding the
      // request. The lock is released before the handler runs, so a slow handler does not block
      // requests().
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    const Reply reply = handler_(request);
    const auto until = std::chrono::steady_clock::now() + reply.delay;
    // Waits in slices of 10 ms so that the destructor need not sit through a long delay.
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::size_t sent = 0;
    while (sent < reply.bytes.size()) {
      // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
      // already hung up, for example after a timeout, into an error instead of a SIGPIPE that
      // would end the process.
      const ssize_t n =
          ::send(connection, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) {
        break;
      }
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
  }

  // Header names are matched in lower case, since their case is free. The copy has the same length
  // as head, so positions carry over; 17 is the length of the searched text, and stoul skips the
  // space after the colon. Without the header the body counts as empty.
  static std::size_t ContentLength(const std::string& head) {
    std::string lower;
    for (char c : head) {
      lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    const std::size_t at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  // Atomic because the destructor writes it while the other threads read it.
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::vector<std::thread> workers_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace testnet
