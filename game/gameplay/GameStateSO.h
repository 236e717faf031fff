#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DataAsset.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/ServerEnvEnum.h"
#include "protocol/UserModel.h"

namespace game {

class Building;

// The run's shared state ("SO/GameStateSO"): the state of the run, the stage, the revive offer,
// the first and last building of the laid-out stage, and what the start-up preload and the
// server client keep (the server environment and required version, the server's copy of the
// record). Everything but the server environment is runtime state.
class GameStateSO : public engine::DataAsset {
 public:
  // Launch speed per charged second, on each axis.
  static constexpr float JUMP_MAGNITUDE = 15.0f;
  // The charge time counted lies in [MIN, MAX] seconds.
  static constexpr float MIN_CHARGE_FORCE_SECONDS = 0.3f;
  static constexpr float MAX_CHARGE_FORCE_SECONDS = 2.0f;
  // World units per second at which the dead character floats up.
  static constexpr float PLAYER_DEFAULT_DEATH_SPEED = 5.0f;
  // Seconds during which the game-over menu offers the revive video.
  static constexpr float REVIVE_COUNTDOWN_TIME_LIMIT = 5.0f;

  // The server environment is the asset's authored value; ResetState makes it Production.
  explicit GameStateSO(ServerEnvEnum currentServerEnv = ServerEnvEnum::Production)
      : currentServerEnv(currentServerEnv) {}

  // The lowest application version the server accepts; none until the server said so.
  std::optional<std::string> serverRequiredVersion;
  // The server's copy of the record, kept until the player chose between it and the local one.
  std::optional<protocol::UserModel> tempServerUserModel;
  GameState currentGameState = GameState::Pending;
  // 0-based; the player sees currentStage + 1.
  int currentStage = 0;
  // Written by the building spawner; null while no stage is laid out.
  Building* firstBuilding = nullptr;
  // True once the start-up preload completed with the server's record in hand.
  bool isPreloaded = false;
  Building* currentLastBuilding = nullptr;
  // Whether the game-over menu offers the revive video.
  bool canRevive = false;
  // While the data-sync menu waits for the player's choice, the local record is not sent.
  bool isSyncChoicePending = false;

  // Start-up: clears the revive offer, the preload flag, the pending sync choice, the required
  // version and the server's record, and talks to Production. The run's state, stage and buildings
  // are left alone.
  void ResetState();

  ServerEnvEnum CurrentServerEnv() const { return currentServerEnv; }
  // A development build talks to the developer's own server (set after ResetState).
  void SetCurrentServerEnv(ServerEnvEnum env) { currentServerEnv = env; }

  // Whether this build may be used against the server: true without a required version, else
  // when the application's version is the required one or newer. See IsUpToDate.
  bool CheckVersionIsUpToDate() const;
  // The same for a given application version.
  bool CheckVersionIsUpToDate(std::string_view applicationVersion) const;
  // The version of the running build: the device's, else the one it was built with.
  static std::string ApplicationVersion();

  // A version is two to four dot-separated decimal numbers (major.minor[.build[.revision]]),
  // each at most 2147483647, with nothing else around them but spaces. Numbers compare as
  // numbers, first difference decides, and a missing part ranks below any present one (1.2 is
  // older than 1.2.0). A version that does not read that way cannot be compared: it is logged
  // and counts as up to date, so a garbled reply never locks players out; a server that means to
  // stop old builds sends a proper version.
  static bool IsUpToDate(std::string_view requiredVersion, std::string_view applicationVersion);

 private:
  // Missing parts are -1.
  using VersionParts = std::array<long long, 4>;
  static std::optional<VersionParts> ParseVersion(std::string_view text);

  ServerEnvEnum currentServerEnv;
};

}  // namespace game
