/*
 * Resets the start-up part of the shared state and decides whether the running build is new enough
 * for the server. The check takes the required version, if there is one, and the application's
 * version, parses both into four numbers and compares them from the left. Text that fails to parse
 * ends in a logged warning and a pass.
 */
#include "game/gameplay/GameStateSO.h"

#include <cstddef>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace game {
namespace {

// Checked after each digit, so value stays far below the limit of long long however many digits
// the text has.
constexpr long long kMaxVersionPart = 2147483647;
constexpr std::size_t kMaxLoggedVersion = 64;

// The text as a log line may show it: control bytes replaced, length bounded.
std::string Printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMaxLoggedVersion; ++i) {
    // Unsigned, since a plain char may be negative for bytes above 0x7f and would then count as a
    // control byte.
    const auto c = static_cast<unsigned char>(text[i]);
    out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  }
  if (text.size() > kMaxLoggedVersion) {
    out += "...";
  }
  return out;
}

}  // namespace

void GameStateSO::ResetState() {
  canRevive = false;
  isPreloaded = false;
  isSyncChoicePending = false;
  currentServerEnv = ServerEnvEnum::Production;
  serverRequiredVersion.reset();
  tempServerUserModel.reset();
}

bool GameStateSO::CheckVersionIsUpToDate() const {
  return CheckVersionIsUpToDate(ApplicationVersion());
}

bool GameStateSO::CheckVersionIsUpToDate(std::string_view applicationVersion) const {
  if (!serverRequiredVersion) {
    return true;
  }
  return IsUpToDate(*serverRequiredVersion, applicationVersion);
}

std::string GameStateSO::ApplicationVersion() {
  if (const engine::Engine* current = engine::Engine::Current()) {
    if (const engine::Device* device = current->Find<engine::Device>()) {
      return device->version();
    }
  }
  return SKYLEAP_VERSION;
}

bool GameStateSO::IsUpToDate(std::string_view requiredVersion,
                             std::string_view applicationVersion) {
  const std::optional<VersionParts> required = ParseVersion(requiredVersion);
  const std::optional<VersionParts> application = ParseVersion(applicationVersion);
  if (!required || !application) {
    engine::Log::Warning("Unable to compare versions \"" + Printable(applicationVersion) +
                         "\" and required \"" + Printable(requiredVersion) +
                         "\": treated as up to date");
    return true;
  }
  // 1.10 passes a required 1.9 because 10 > 9; 1.2 fails a required 1.2.0 because its missing part
  // is -1, below 0.
  for (std::size_t i = 0; i < required->size(); ++i) {
    if ((*application)[i] != (*required)[i]) {
      return (*application)[i] > (*required)[i];
    }
  }
  return true;
}

std::optional<GameStateSO::VersionParts> GameStateSO::ParseVersion(std::string_view text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  VersionParts parts{-1, -1, -1, -1};
  std::size_t count = 0;
  std::size_t i = 0;
  while (true) {
    // Each pass must begin on a digit, which rejects empty text, a trailing dot as in "1.", a
    // double dot as in "1..2", and a fifth part.
    if (count == parts.size() || i >= text.size() || text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i] - '0');
      if (value > kMaxVersionPart) {
        return std::nullopt;
      }
      ++i;
    }
    parts[count++] = value;
    if (i == text.size()) {
      break;
    }
    if (text[i] != '.') {
      return std::nullopt;
    }
    ++i;
  }
  // A lone number such as "7" is no version.
  if (count < 2) {
    return std::nullopt;
  }
  return parts;
}

}  // namespace game
