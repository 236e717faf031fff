#pragma once

#include "game/core/StringStringStringGameEvent.h"

namespace game {

// Listener for StringStringStringGameEvent channels: invokes its Response with the payload.
class StringStringStringGameEventListener final
    : public TypedGameEventListener<std::string_view, std::string_view, std::string_view> {};

}  // namespace game
