#pragma once

#include "game/core/Vector2BoolIntGameEvent.h"

namespace game {

// Listener for Vector2BoolIntGameEvent channels: invokes its Response with the payload.
class Vector2BoolIntGameEventListener final
    : public TypedGameEventListener<engine::Vector2, bool, int> {};

}  // namespace game
