#pragma once

#include "game/core/StringGameEvent.h"

namespace game {

// Listener for StringGameEvent channels: invokes its Response with the payload.
class StringGameEventListener final : public TypedGameEventListener<std::string_view> {};

}  // namespace game
