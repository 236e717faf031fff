#pragma once

#include <string_view>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying a text and an int.
class StringIntGameEvent final : public TypedGameEvent<std::string_view, int> {};

}  // namespace game
