#pragma once

#include "game/core/LongGameEvent.h"

namespace game {

// Listener for LongGameEvent channels: invokes its Response with the payload.
class LongGameEventListener final : public TypedGameEventListener<std::int64_t> {};

}  // namespace game
