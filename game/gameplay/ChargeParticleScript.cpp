/*
 * Turns the time since activation into a particle start size through a pointer that Start caches,
 * so ps must be set before Start for the physics step to do anything.
 */
#include "game/gameplay/ChargeParticleScript.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/gameplay/GameStateSO.h"

namespace game {

float ChargeParticleScript::StartSizeFor(float heldSeconds) {
  const float t = std::clamp(heldSeconds, GameStateSO::MIN_CHARGE_FORCE_SECONDS,
                             GameStateSO::MAX_CHARGE_FORCE_SECONDS);
  // Half a second gives 0.5 × 0.5 × 4 + 1 = 2.
  return t * 0.5f * 4.0f + 1.0f;
}

void ChargeParticleScript::Start() {
  if (ps != nullptr) {
    pMain = &ps->main;
  }
}

void ChargeParticleScript::OnEnable() {
  onEnableTime = time().time();
}

void ChargeParticleScript::FixedUpdate() {
  if (pMain == nullptr) {
    return;
  }
  pMain->startSize = engine::MinMaxFloat::Constant(StartSizeFor(time().time() - onEnableTime));
}

}  // namespace game
