#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdSimulation.h"

namespace app {

// What the command line asked of the game.
struct LaunchOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<std::uint32_t> seed;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::string dataDir;  // empty: the user's data directory
  int frames = 0;       // headless: stop after this many frames; 0 runs until quit
  // The simulated video ads: what a request gets, and how long a headless video plays.
  engine::AdOutcome ads = engine::AdOutcome::Ready;
  float adsDelay = 0.5f;
  std::string script;     // automation console script: a file, or "-" for standard input
  bool autoplay = false;  // the bot plays from the start
  // The base address of the developer's own game server; empty plays offline (unless the build
  // names a server).
  std::string server;
};

// Either options, or the reason the command line was refused.
struct ParseResult {
  std::optional<LaunchOptions> options;
  std::string error;
};

ParseResult ParseLaunchOptions(const std::vector<std::string>& args);

// Whether text reads as a server's base address: http:// or https:// and a host.
bool IsServerAddress(const std::string& text);

// The server from SKYLEAP_SERVER when the command line named none; an address that does not
// read is refused with the reason in error.
void ApplyServerEnvironment(ParseResult& parsed, const char* environmentValue);

std::string UsageText();

}  // namespace app
