#pragma once

#include "game/core/AudioSOGameEvent.h"

namespace game {

// Listener for AudioSOGameEvent channels: invokes its Response with the payload.
class AudioSOGameEventListener final : public TypedGameEventListener<const AudioSO*> {};

}  // namespace game
