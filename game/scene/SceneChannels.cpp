/*
 * Makes one event asset per role in the asset registry and hands back a struct of pointers to
 * them. Channels without a payload also go into a name list, which the lookup by role searches;
 * channels with a payload are left out of it. Create fills fields and list together, so a
 * default-constructed SceneChannels has null fields and finds nothing.
 */
#include "game/scene/SceneChannels.h"

#include "engine/core/AssetRegistry.h"
#include "game/core/AudioSOGameEvent.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/GameEvent.h"
#include "game/core/ParticleSystemGameEvent.h"
#include "game/core/ParticleSystemVector3GameEvent.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringStringBoolGameEvent.h"
#include "game/core/StringStringGameEvent.h"
#include "game/core/StringStringStringGameEvent.h"
#include "game/core/Vector2BoolIntGameEvent.h"
#include "game/core/Vector2ScoreDataGameEvent.h"

namespace game {

SceneChannels SceneChannels::Create(engine::AssetRegistry& assets) {
  SceneChannels c;
  // Takes the field by reference, so one call sets the struct's pointer and lists the same asset
  // under its role. The list keeps a string_view, not a copy of the text, so role must outlive the
  // struct; the string literals below do.
  auto plain = [&](GameEvent*& field, std::string_view role) {
    field = &assets.Create<GameEvent>(std::string(role));
    c.gameEvents_.emplace_back(role, field);
  };
  // T is deduced from the field's pointer type: passing c.mouseDownEvent creates a
  // Vector2BoolIntGameEvent. Nothing is added to gameEvents_, whose entries can hold only
  // GameEvent pointers.
  auto typed = [&]<class T>(T*& field, std::string_view role) {
    field = &assets.Create<T>(std::string(role));
  };
  plain(c.gameStartEvent, "gameStartEvent");
  plain(c.gamePrepareStartEvent, "gamePrepareStartEvent");
  plain(c.gamePendingEvent, "gamePendingEvent");
  plain(c.gameRestartEvent, "gameRestartEvent");
  plain(c.gameOverEvent, "gameOverEvent");
  plain(c.revivePlayerEvent, "revivePlayerEvent");
  plain(c.levelCompleteEvent, "levelCompleteEvent");
  typed(c.mouseDownEvent, "mouseDownEvent");
  typed(c.mouseUpEvent, "mouseUpEvent");
  plain(c.updateScoreEvent, "updateScoreEvent");
  typed(c.spawnScoreEffectEvent, "spawnScoreEffectEvent");
  typed(c.playParticleEffectEvent, "playParticleEffectEvent");
  typed(c.stopParticleEffectEvent, "stopParticleEffectEvent");
  plain(c.resolutionChangedEvent, "resolutionChangedEvent");
  typed(c.playSfxEvent, "playSfxEvent");
  typed(c.stopSfxEvent, "stopSfxEvent");
  plain(c.updateSfxVolumeEvent, "updateSfxVolumeEvent");
  plain(c.updateBgmVolumeEvent, "updateBgmVolumeEvent");
  typed(c.openMenuEvent, "openMenuEvent");
  typed(c.closeMenuEvent, "closeMenuEvent");
  typed(c.onCloseMenuEvent, "onCloseMenuEvent");
  typed(c.openMenuWithDataEvent, "openMenuWithDataEvent");
  plain(c.updateLocaleEvent, "updateLocaleEvent");
  plain(c.initManagerEvent, "initManagerEvent");
  plain(c.enterSceneEvent, "enterSceneEvent");
  plain(c.preloadCompleteEvent, "preloadCompleteEvent");
  typed(c.networkGetVersionEvent, "networkGetVersionEvent");
  typed(c.networkRefreshTokenEvent, "networkRefreshTokenEvent");
  typed(c.networkGetMeEvent, "networkGetMeEvent");
  typed(c.networkPreloadSuccessEvent, "networkPreloadSuccessEvent");
  plain(c.networkPreloadFailEvent, "networkPreloadFailEvent");
  typed(c.preloadDataEvent, "preloadDataEvent");
  typed(c.networkSaveMeEvent, "networkSaveMeEvent");
  plain(c.networkSaveMeSuccessEvent, "networkSaveMeSuccessEvent");
  plain(c.refreshPlayerInfoEvent, "refreshPlayerInfoEvent");
  typed(c.networkLoginEvent, "networkLoginEvent");
  typed(c.networkAuthEvent, "networkAuthEvent");
  typed(c.networkSendPhonePinEvent, "networkSendPhonePinEvent");
  plain(c.networkSendPinSuccessEvent, "networkSendPinSuccessEvent");
  plain(c.networkAuthSuccessEvent, "networkAuthSuccessEvent");
  return c;
}

// A linear search by exact, case-sensitive name. "gameOverEvent" returns its channel, while
// "openMenuEvent" gives nullptr because it was made by typed, so callers must check the result.
GameEvent* SceneChannels::FindGameEvent(std::string_view role) const {
  for (const auto& [name, channel] : gameEvents_) {
    if (name == role) {
      return channel;
    }
  }
  return nullptr;
}

}  // namespace game
