#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace game {

// Grows the charge effect with the hold time: every physics step the particles emitted from then
// on start at t × 0.5 × 4 + 1, t being the seconds since the effect was last activated, counted
// within the jump's charge bounds (1.6 at 0.3 s or less, 5 at 2 s and beyond). The pool activates
// the effect each time it hands it out, which restarts the count.
class ChargeParticleScript : public engine::Component {
 public:
  engine::ParticleSystem* ps = nullptr;
  // Engine time when the component last became active.
  float onEnableTime = 0.0f;

  // The start size for a hold of t seconds.
  static float StartSizeFor(float heldSeconds);

  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  engine::ParticleSystem::MainModule* pMain = nullptr;
};

}  // namespace game
