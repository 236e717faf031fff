#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace server {

// skyleap-server's command line.
struct ServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 9002;
  std::filesystem::path dataDir;
  // A postgresql:// address; empty runs on the SQLite file in dataDir.
  std::string database;
  std::string pinSender = "console";
  std::string minVersion = SKYLEAP_VERSION;
  int threads = 0;
  bool help = false;
  bool version = false;

  struct Parsed;
  static Parsed Parse(const std::vector<std::string>& args);
  static std::string Usage();
  // $XDG_DATA_HOME/skyleap-server, else ~/.local/share/skyleap-server.
  static std::filesystem::path DefaultDataDir();
};

struct ServerOptions::Parsed {
  std::optional<ServerOptions> options;
  std::string error;
};

}  // namespace server
