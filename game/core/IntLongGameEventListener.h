#pragma once

#include "game/core/IntLongGameEvent.h"

namespace game {

// Listener for IntLongGameEvent channels: invokes its Response with the payload.
class IntLongGameEventListener final : public TypedGameEventListener<int, std::int64_t> {};

}  // namespace game
