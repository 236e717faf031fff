#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
}  // namespace engine

namespace game {

class DynamicPoolSO;

// Plays and stops the character's particle effects on request, with instances from the pool
// (COUNT_LIMIT per template). One-shot effects are never returned: once five of a template are
// in use, the pool hands out the oldest again, so each template cycles through five instances.
class ParticlesEffectsManager : public engine::Component {
 public:
  static constexpr int COUNT_LIMIT = 5;

  DynamicPoolSO* dynamicPoolSO = nullptr;
  // Where instances without a parent of their own go.
  engine::GameObject* poolHolder = nullptr;

  // Response to the play-particle channel: an instance of the template under parent (or
  // poolHolder), placed at pos and played from the start, its child systems with it.
  void SpawnParticles(const engine::Template* particleSystemPrefab, engine::Vector3 pos,
                      engine::GameObject* parent);
  // Response to the stop-particle channel: every instance of the template back to the pool.
  void StopParticles(const engine::Template* particleSystemPrefab);

 private:
  // Reused for every restart, so playing an effect allocates nothing once warmed up.
  std::vector<engine::ParticleSystem*> systems_;
};

}  // namespace game
