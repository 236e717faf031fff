#pragma once

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying two ints.
class IntIntGameEvent final : public TypedGameEvent<int, int> {};

}  // namespace game
