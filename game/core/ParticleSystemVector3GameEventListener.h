#pragma once

#include "game/core/ParticleSystemVector3GameEvent.h"

namespace game {

// Listener for ParticleSystemVector3GameEvent channels: invokes its Response with the payload.
class ParticleSystemVector3GameEventListener final
    : public TypedGameEventListener<const engine::Template*, engine::Vector3, engine::GameObject*> {
};

}  // namespace game
