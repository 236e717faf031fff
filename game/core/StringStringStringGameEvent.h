#pragma once

#include <string_view>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying three texts: platform, user id and PIN.
class StringStringStringGameEvent final
    : public TypedGameEvent<std::string_view, std::string_view, std::string_view> {};

}  // namespace game
