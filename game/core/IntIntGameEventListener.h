#pragma once

#include "game/core/IntIntGameEvent.h"

namespace game {

// Listener for IntIntGameEvent channels: invokes its Response with the payload.
class IntIntGameEventListener final : public TypedGameEventListener<int, int> {};

}  // namespace game
