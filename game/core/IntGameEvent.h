#pragma once

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying one int.
class IntGameEvent final : public TypedGameEvent<int> {};

}  // namespace game
