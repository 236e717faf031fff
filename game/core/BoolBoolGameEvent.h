#pragma once

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying two flags.
class BoolBoolGameEvent final : public TypedGameEvent<bool, bool> {};

}  // namespace game
