#pragma once

#include "game/core/LongIntIntGameEvent.h"

namespace game {

// Listener for LongIntIntGameEvent channels: invokes its Response with the payload.
class LongIntIntGameEventListener final : public TypedGameEventListener<std::int64_t, int, int> {};

}  // namespace game
