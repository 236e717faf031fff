#pragma once

#include <string_view>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying two texts: login platform and user id.
class StringStringGameEvent final : public TypedGameEvent<std::string_view, std::string_view> {};

}  // namespace game
