#pragma once

#include "game/core/StringIntIntIntGameEvent.h"

namespace game {

// Listener for StringIntIntIntGameEvent channels: invokes its Response with the payload.
class StringIntIntIntGameEventListener final
    : public TypedGameEventListener<std::string_view, int, int, int> {};

}  // namespace game
