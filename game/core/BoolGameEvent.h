#pragma once

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying one flag: the server requests' in-background flag.
class BoolGameEvent final : public TypedGameEvent<bool> {};

}  // namespace game
