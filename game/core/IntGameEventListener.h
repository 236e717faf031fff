#pragma once

#include "game/core/IntGameEvent.h"

namespace game {

// Listener for IntGameEvent channels: invokes its Response with the payload.
class IntGameEventListener final : public TypedGameEventListener<int> {};

}  // namespace game
