/*
 * Answers the play and stop requests by borrowing particle systems from the pool and handing them
 * back by template. A borrowed instance may still be running an earlier effect, so it is placed,
 * emptied and restarted together with the systems below it. Without a pool both requests log an
 * error and do nothing.
 */
#include "game/gameplay/ParticlesEffectsManager.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/DynamicPoolSO.h"

namespace game {

void ParticlesEffectsManager::SpawnParticles(const engine::Template* particleSystemPrefab,
                                             engine::Vector3 pos, engine::GameObject* parent) {
  if (dynamicPoolSO == nullptr) {
    engine::Log::Error("Particle manager without its pool");
    return;
  }
  engine::GameObject* holder = parent != nullptr ? parent : poolHolder;
  engine::ParticleSystem* ps = dynamicPoolSO->GetObjectFromPool(
      engine::TemplateOf<engine::ParticleSystem>(particleSystemPrefab),
      holder != nullptr ? &holder->transform() : nullptr, COUNT_LIMIT);
  if (ps == nullptr) {
    return;
  }
  ps->transform().SetPosition(pos);
  systems_.clear();
  ps->gameObject().GetComponentsInChildren(systems_);
  // All systems are stopped and cleared before the first one plays, so clearing one cannot wipe
  // particles that another has just started.
  for (engine::ParticleSystem* system : systems_) {
    system->Stop();
    system->Clear();
  }
  for (engine::ParticleSystem* system : systems_) {
    system->Play();
  }
}

void ParticlesEffectsManager::StopParticles(const engine::Template* particleSystemPrefab) {
  if (dynamicPoolSO == nullptr) {
    engine::Log::Error("Particle manager without its pool");
    return;
  }
  if (particleSystemPrefab != nullptr) {
    dynamicPoolSO->ReturnAllObjectsToPool(*particleSystemPrefab);
  }
}

}  // namespace game
