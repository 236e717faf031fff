#pragma once

#include <cstddef>

#include "engine/core/DataAsset.h"
#include "game/core/ListenerList.h"

namespace game {

class GameEventListener;

// A channel without payload. Raise runs, before it returns, the response of every registered
// listener, last registered first. Unlike the typed channels it does not refuse a listener that
// is already registered: one registered twice is called twice per raise.
class GameEvent : public engine::DataAsset {
 public:
  // Allocates nothing; responses may raise it again and (un)register any listener.
  void Raise();
  void RegisterListener(GameEventListener& listener);
  // Removes the first occurrence, if any.
  void UnregisterListener(GameEventListener& listener);

  std::size_t ListenerCount() const { return listeners.size(); }

 private:
  friend class GameEventListener;
  ListenerList<GameEventListener> listeners;
};

}  // namespace game
