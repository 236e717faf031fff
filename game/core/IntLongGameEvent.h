#pragma once

#include <cstdint>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying an int and a long.
class IntLongGameEvent final : public TypedGameEvent<int, std::int64_t> {};

}  // namespace game
