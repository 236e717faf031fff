/*
 * Prints each log line to stderr while the echo is on and hands it to the attached sinks in the
 * order they were added. The sink list and the echo switch sit in one function-local static,
 * shared by the whole process. LogCapture is a sink that attaches itself for its own lifetime and
 * keeps copies of the lines it receives.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<LogSink*> sinks;
  bool echo = true;
};

// Built on first use, so a log call from another file's static initialiser already finds it
// constructed.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  if (state.echo) {
    // A string_view need not end in a null, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
  // By index: a sink may detach another while we write.
  for (std::size_t i = 0; i < state.sinks.size(); ++i) {
    state.sinks[i]->Write(level, text);
  }
}

void Log::AddSink(LogSink& sink) {
  State().sinks.push_back(&sink);
}

void Log::RemoveSink(LogSink& sink) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), &sink), sinks.end());
}

void Log::SetEcho(bool echo) {
  State().echo = echo;
}

LogCapture::LogCapture() {
  Log::AddSink(*this);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(*this);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
  lines_.push_back({level, std::string(text)});
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}

}  // namespace engine
