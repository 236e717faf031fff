/*
 * Draws a random effect template from one of three lists, all through the same helper.
 */
#include "game/gameplay/ParticlesSO.h"

#include "engine/core/Random.h"

namespace game {
namespace {

engine::TemplateOf<engine::ParticleSystem> DrawFrom(
    const std::vector<engine::TemplateOf<engine::ParticleSystem>>& list) {
  if (list.empty()) {
    return {};
  }
  // The index must stay below size(), so Range has to leave out its upper bound: three entries
  // give 0, 1 or 2.
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

engine::TemplateOf<engine::ParticleSystem> ParticlesSO::GetRandomJumpDustCloud() const {
  return DrawFrom(jumpDustCloudParticles);
}

engine::TemplateOf<engine::ParticleSystem> ParticlesSO::GetRandomLandParticle() const {
  return DrawFrom(landParticles);
}

engine::TemplateOf<engine::ParticleSystem> ParticlesSO::GetRandomScoreParticle() const {
  return DrawFrom(scoreParticles);
}

}  // namespace game
