#pragma once

#include <string_view>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying four texts.
class StringStringStringStringGameEvent final
    : public TypedGameEvent<std::string_view, std::string_view, std::string_view,
                            std::string_view> {};

}  // namespace game
