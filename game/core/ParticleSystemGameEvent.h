#pragma once

#include "game/core/TypedGameEvent.h"

namespace engine {
class Template;
}  // namespace engine

namespace game {

// Channel carrying a particle-system template: stop an effect.
class ParticleSystemGameEvent final : public TypedGameEvent<const engine::Template*> {};

}  // namespace game
