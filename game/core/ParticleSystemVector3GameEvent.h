#pragma once

#include "engine/math/Vector3.h"
#include "game/core/TypedGameEvent.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace game {

// Channel carrying a particle-system template, a world position and a parent object (may be null):
// play an effect.
class ParticleSystemVector3GameEvent final
    : public TypedGameEvent<const engine::Template*, engine::Vector3, engine::GameObject*> {};

}  // namespace game
