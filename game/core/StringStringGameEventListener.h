#pragma once

#include "game/core/StringStringGameEvent.h"

namespace game {

// Listener for StringStringGameEvent channels: invokes its Response with the payload.
class StringStringGameEventListener final
    : public TypedGameEventListener<std::string_view, std::string_view> {};

}  // namespace game
