#pragma once

#include "game/core/LongIntGameEvent.h"

namespace game {

// Listener for LongIntGameEvent channels: invokes its Response with the payload.
class LongIntGameEventListener final : public TypedGameEventListener<std::int64_t, int> {};

}  // namespace game
