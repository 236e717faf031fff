/*
 * Gathers log lines in memory and lets a background thread write them out, so that a caller only
 * appends to a string under a short lock.
 */
#include "server/ServerLog.h"

#include <chrono>

namespace server {

// writer_ is the last member declared, so the mutexes, the buffer and the flag exist before its
// thread starts.
ServerLog::ServerLog(std::FILE* out) : out_(out), writer_([this] { WriterLoop(); }) {}

ServerLog::~ServerLog() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void ServerLog::Access(std::string_view address, std::string_view method, std::string_view path,
                       int status, long long micros) {
  std::string line;
  line.reserve(64 + path.size());
  line.append(address).append(" ").append(method).append(" ").append(path).append(" ");
  line.append(std::to_string(status)).append(" ").append(std::to_string(micros)).append("us\n");
  Append(line);
}

void ServerLog::Line(std::string_view level, std::string_view text) {
  std::string line = "skyleap-server: ";
  line.append(level).append(": ").append(text).append("\n");
  Append(line);
}

void ServerLog::Append(const std::string& line) {
  const std::lock_guard lock(mutex_);
  buffer_ += line;
}

void ServerLog::Flush() {
  // One writer at a time keeps the lines in order.
  const std::lock_guard writing(writeMutex_);
  std::string out;
  {
    const std::lock_guard lock(mutex_);
    out.swap(buffer_);
  }
  if (!out.empty()) {
    std::fwrite(out.data(), 1, out.size(), out_);
    std::fflush(out_);
  }
}

void ServerLog::WriterLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, std::chrono::milliseconds(20));
    // Flush locks mutex_ itself, so holding it here would deadlock.
    lock.unlock();
    Flush();
    lock.lock();
  }
  lock.unlock();
  // Writes the lines added since the loop's last Flush, before the destructor's join returns.
  Flush();
}

}  // namespace server
