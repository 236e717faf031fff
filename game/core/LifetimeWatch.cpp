/*
 * Looks for an existing watch before adding one, so repeated calls share one token source.
 */
#include "game/core/LifetimeWatch.h"

#include "engine/scene/GameObject.h"

namespace game {

LifetimeWatch& LifetimeWatch::On(engine::GameObject& object) {
  if (auto* watch = object.GetComponent<LifetimeWatch>()) {
    return *watch;
  }
  return object.AddComponent<LifetimeWatch>();
}

}  // namespace game
