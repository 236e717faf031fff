#pragma once

#include "game/core/Vector2IntGameEvent.h"

namespace game {

// Listener for Vector2IntGameEvent channels: invokes its Response with the payload.
class Vector2IntGameEventListener final : public TypedGameEventListener<engine::Vector2, int> {};

}  // namespace game
