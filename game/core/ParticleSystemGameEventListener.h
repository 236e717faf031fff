#pragma once

#include "game/core/ParticleSystemGameEvent.h"

namespace game {

// Listener for ParticleSystemGameEvent channels: invokes its Response with the payload.
class ParticleSystemGameEventListener final
    : public TypedGameEventListener<const engine::Template*> {};

}  // namespace game
