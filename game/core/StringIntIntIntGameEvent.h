#pragma once

#include <string_view>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying a text and three ints.
class StringIntIntIntGameEvent final : public TypedGameEvent<std::string_view, int, int, int> {};

}  // namespace game
