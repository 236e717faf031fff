#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server {

// The server's log on standard error: start-up, failures and one access line per request.
// Lines are buffered and written by a thread of their own every few milliseconds, so that a
// busy server does not wait on the terminal. Nothing secret is ever passed in.
class ServerLog {
 public:
  explicit ServerLog(std::FILE* out);
  ~ServerLog();
  ServerLog(const ServerLog&) = delete;
  ServerLog& operator=(const ServerLog&) = delete;

  void Info(std::string_view text) { Line("info", text); }
  void Warning(std::string_view text) { Line("warning", text); }
  void Error(std::string_view text) { Line("error", text); }
  // "127.0.0.1 PUT /api/v1/me 200 412us"
  void Access(std::string_view address, std::string_view method, std::string_view path, int status,
              long long micros);
  // Writes what is buffered now.
  void Flush();

 private:
  void Line(std::string_view level, std::string_view text);
  void Append(const std::string& line);
  void WriterLoop();

  std::FILE* out_;
  std::mutex mutex_;
  std::mutex writeMutex_;
  std::condition_variable wake_;
  std::string buffer_;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace server
