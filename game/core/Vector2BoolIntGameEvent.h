#pragma once

#include "engine/math/Vector2.h"
#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying a screen position, a flag and a finger id: touches pressed, moved and released.
class Vector2BoolIntGameEvent final : public TypedGameEvent<engine::Vector2, bool, int> {};

}  // namespace game
