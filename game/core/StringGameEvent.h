#pragma once

#include <string_view>

#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying one text: menu ids, the phone number.
class StringGameEvent final : public TypedGameEvent<std::string_view> {};

}  // namespace game
