#pragma once

#include "game/core/StringStringStringStringGameEvent.h"

namespace game {

// Listener for StringStringStringStringGameEvent channels: invokes its Response with the payload.
class StringStringStringStringGameEventListener final
    : public TypedGameEventListener<std::string_view, std::string_view, std::string_view,
                                    std::string_view> {};

}  // namespace game
