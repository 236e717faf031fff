#pragma once

#include "game/core/TypedGameEvent.h"

namespace game {

class AudioSO;

// Channel carrying a sound definition: play and stop sound effects.
class AudioSOGameEvent final : public TypedGameEvent<const AudioSO*> {};

}  // namespace game
