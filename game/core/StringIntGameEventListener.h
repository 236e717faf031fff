#pragma once

#include "game/core/StringIntGameEvent.h"

namespace game {

// Listener for StringIntGameEvent channels: invokes its Response with the payload.
class StringIntGameEventListener final : public TypedGameEventListener<std::string_view, int> {};

}  // namespace game
