#pragma once

#include "game/core/BoolBoolGameEvent.h"

namespace game {

// Listener for BoolBoolGameEvent channels: invokes its Response with the payload.
class BoolBoolGameEventListener final : public TypedGameEventListener<bool, bool> {};

}  // namespace game
