#pragma once

#include "game/core/BoolGameEvent.h"

namespace game {

// Listener for BoolGameEvent channels: invokes its Response with the payload.
class BoolGameEventListener final : public TypedGameEventListener<bool> {};

}  // namespace game
