#pragma once

#include <string_view>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying two texts and a flag: a menu id, its message and whether it may close.
class StringStringBoolGameEvent final
    : public TypedGameEvent<std::string_view, std::string_view, bool> {};

}  // namespace game
