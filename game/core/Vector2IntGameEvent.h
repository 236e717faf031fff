#pragma once

#include "engine/math/Vector2.h"
#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying a 2D vector and an int.
class Vector2IntGameEvent final : public TypedGameEvent<engine::Vector2, int> {};

}  // namespace game
