#pragma once

#include <cstdint>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying one long.
class LongGameEvent final : public TypedGameEvent<std::int64_t> {};

}  // namespace game
