#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/scene/Template.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game {

// Lists of particle-effect templates to draw from (game/scene/ParticleTemplates loads them). No
// component holds it; the character uses its own four templates.
class ParticlesSO : public engine::DataAsset {
 public:
  std::vector<engine::TemplateOf<engine::ParticleSystem>> jumpDustCloudParticles;
  std::vector<engine::TemplateOf<engine::ParticleSystem>> landParticles;
  std::vector<engine::TemplateOf<engine::ParticleSystem>> scoreParticles;

  // A uniform draw from its list; an empty template when the list is empty.
  engine::TemplateOf<engine::ParticleSystem> GetRandomJumpDustCloud() const;
  engine::TemplateOf<engine::ParticleSystem> GetRandomLandParticle() const;
  engine::TemplateOf<engine::ParticleSystem> GetRandomScoreParticle() const;
};

}  // namespace game
