#pragma once

#include <cstdint>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying a long and two ints.
class LongIntIntGameEvent final : public TypedGameEvent<std::int64_t, int, int> {};

}  // namespace game
