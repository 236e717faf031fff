#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AssetRegistry;
}

namespace game {

class AudioSOGameEvent;
class BoolGameEvent;
class GameEvent;
class ParticleSystemGameEvent;
class ParticleSystemVector3GameEvent;
class StringGameEvent;
class StringStringBoolGameEvent;
class StringStringGameEvent;
class StringStringStringGameEvent;
class Vector2BoolIntGameEvent;
class Vector2ScoreDataGameEvent;

// The scene's event channels: one asset per role, registered under the role's name, and held by
// every component field of that name. One role has three field names (playSfxEvent,
// audioPlaySfxEvent, playAudioSfxGameEvent) and so one asset.
struct SceneChannels {
  GameEvent* gameStartEvent = nullptr;
  GameEvent* gamePrepareStartEvent = nullptr;
  GameEvent* gamePendingEvent = nullptr;
  GameEvent* gameRestartEvent = nullptr;
  GameEvent* gameOverEvent = nullptr;
  GameEvent* revivePlayerEvent = nullptr;
  GameEvent* levelCompleteEvent = nullptr;
  Vector2BoolIntGameEvent* mouseDownEvent = nullptr;
  Vector2BoolIntGameEvent* mouseUpEvent = nullptr;
  GameEvent* updateScoreEvent = nullptr;
  Vector2ScoreDataGameEvent* spawnScoreEffectEvent = nullptr;
  ParticleSystemVector3GameEvent* playParticleEffectEvent = nullptr;
  ParticleSystemGameEvent* stopParticleEffectEvent = nullptr;
  GameEvent* resolutionChangedEvent = nullptr;
  AudioSOGameEvent* playSfxEvent = nullptr;
  AudioSOGameEvent* stopSfxEvent = nullptr;
  GameEvent* updateSfxVolumeEvent = nullptr;
  GameEvent* updateBgmVolumeEvent = nullptr;
  StringGameEvent* openMenuEvent = nullptr;
  StringGameEvent* closeMenuEvent = nullptr;
  StringGameEvent* onCloseMenuEvent = nullptr;
  StringStringBoolGameEvent* openMenuWithDataEvent = nullptr;
  GameEvent* updateLocaleEvent = nullptr;
  GameEvent* initManagerEvent = nullptr;
  GameEvent* enterSceneEvent = nullptr;
  GameEvent* preloadCompleteEvent = nullptr;
  BoolGameEvent* networkGetVersionEvent = nullptr;
  BoolGameEvent* networkRefreshTokenEvent = nullptr;
  BoolGameEvent* networkGetMeEvent = nullptr;
  BoolGameEvent* networkPreloadSuccessEvent = nullptr;
  GameEvent* networkPreloadFailEvent = nullptr;
  BoolGameEvent* preloadDataEvent = nullptr;
  BoolGameEvent* networkSaveMeEvent = nullptr;
  GameEvent* networkSaveMeSuccessEvent = nullptr;
  GameEvent* refreshPlayerInfoEvent = nullptr;
  StringStringGameEvent* networkLoginEvent = nullptr;
  StringStringStringGameEvent* networkAuthEvent = nullptr;
  StringGameEvent* networkSendPhonePinEvent = nullptr;
  GameEvent* networkSendPinSuccessEvent = nullptr;
  GameEvent* networkAuthSuccessEvent = nullptr;

  // Creates every role's asset in the registry.
  static SceneChannels Create(engine::AssetRegistry& assets);

  // The payload-less channels by role name, for the automation console's raise.
  const std::vector<std::pair<std::string_view, GameEvent*>>& GameEvents() const {
    return gameEvents_;
  }
  GameEvent* FindGameEvent(std::string_view role) const;

 private:
  std::vector<std::pair<std::string_view, GameEvent*>> gameEvents_;
};

}  // namespace game
