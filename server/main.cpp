#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include "protocol/ProtocolLog.h"
#include "server/Accounts.h"
#include "server/Api.h"
#include "server/Crypto.h"
#include "server/HttpServer.h"
#include "server/PostgresDatabase.h"
#include "server/Records.h"
#include "server/Schema.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/SqliteDatabase.h"

namespace {

server::ServerLog* protocolLog = nullptr;

std::unique_ptr<server::Database> OpenDatabase(const server::ServerOptions& options) {
  if (!options.database.empty()) {
    // One connection for every thread that may use one at the same time.
    return std::make_unique<server::PostgresDatabase>(
        options.database, options.threads + server::HttpServer::BLOCKING_THREADS);
  }
  return std::make_unique<server::SqliteDatabase>(options.dataDir / "skyleap.db");
}

int Serve(const server::ServerOptions& options, server::ServerLog& log) {
  // The folder and files hold phone numbers and the PIN key: ours alone. A folder we did not
  // make keeps its permissions.
  umask(077);
  std::error_code ec;
  if (std::filesystem::create_directories(options.dataDir, ec)) {
    std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all, ec);
  }
  std::string error;
  const std::optional<server::Crypto> crypto = server::Crypto::Open(options.dataDir, error);
  if (!crypto) {
    log.Error(error);
    return 1;
  }
  std::unique_ptr<server::Database> database;
  try {
    database = OpenDatabase(options);
    server::Schema::Create(*database);
  } catch (const server::DbError& e) {
    log.Error(e.what());
    return 1;
  }
  const std::unique_ptr<server::PinSender> sender = server::PinSender::Make(options.pinSender);
  server::Accounts accounts(*database, *crypto, *sender);
  server::Records records(*database);
  server::Api api(accounts, records, options.minVersion, log);
  server::HttpServer http([&api](const server::HttpRequest& r) { return api.Handle(r); },
                          [&log](const server::HttpRequest& r, int status, std::int64_t micros) {
                            log.Access(r.address, r.method, r.path, status, micros);
                          },
                          database->LocalReads());
  if (!http.Listen(options.host, options.port, error)) {
    log.Error(error);
    return 1;
  }

  // SIGTERM and SIGINT are taken by one thread, which stops the server: the replies in flight
  // are sent, the store's queued saves are committed, then the process ends.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  std::thread watcher([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (signal != 0) {
      log.Info(signal == SIGTERM ? "SIGTERM: stopping" : "SIGINT: stopping");
    }
    http.Stop();
  });
  std::printf("skyleap-server: listening on %s:%u (%s)\n", options.host.c_str(), http.port(),
              std::string(database->Kind()).c_str());
  std::fflush(stdout);
  log.Info("serving on " + std::to_string(options.threads) + " threads");
  http.Run(options.threads);
  if (watcher.joinable()) {
    // Run returns only after a stop, which the watcher made.
    watcher.join();
  }
  log.Info("stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const server::ServerOptions::Parsed parsed = server::ServerOptions::Parse(args);
  if (!parsed.options) {
    std::fprintf(stderr, "skyleap-server: %s\n%s", parsed.error.c_str(),
                 server::ServerOptions::Usage().c_str());
    return 2;
  }
  const server::ServerOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(server::ServerOptions::Usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("skyleap-server %s\n", SKYLEAP_VERSION);
    return 0;
  }
  // Blocked before any thread starts, so that only the watcher receives them.
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  signal(SIGPIPE, SIG_IGN);

  server::ServerLog log(stderr);
  protocolLog = &log;
  protocol::ProtocolLog::SetSink([](protocol::ProtocolLog::Level level, std::string_view line) {
    if (level == protocol::ProtocolLog::Level::Error) {
      protocolLog->Error(line);
    } else {
      protocolLog->Warning(line);
    }
  });
  const int status = Serve(options, log);
  protocol::ProtocolLog::SetSink(nullptr);
  return status;
}
