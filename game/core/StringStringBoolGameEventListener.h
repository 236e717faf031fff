#pragma once

#include "game/core/StringStringBoolGameEvent.h"

namespace game {

// Listener for StringStringBoolGameEvent channels: invokes its Response with the payload.
class StringStringBoolGameEventListener final
    : public TypedGameEventListener<std::string_view, std::string_view, bool> {};

}  // namespace game
