#pragma once

#include <cstdint>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying a long and an int.
class LongIntGameEvent final : public TypedGameEvent<std::int64_t, int> {};

}  // namespace game
