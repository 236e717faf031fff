/*
 * Drives the character through Idle, PrepareJump, Jump, Slide and back to Idle, with Die reachable
 * from any of them by touching the ground. Press and release start and launch a jump, collisions
 * turn a flight into a slide or a death, and Update ends the slide once the body is still. The
 * current state lives in playerStateSO, and each step checks it before acting, so input or
 * contacts at the wrong moment are dropped. Init or Revive must place the character before play.
 * Sounds, particles and results leave through event channels.
 */
#include "game/gameplay/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioSOGameEvent.h"
#include "game/core/GameEvent.h"
#include "game/core/ParticleSystemGameEvent.h"
#include "game/core/ParticleSystemVector3GameEvent.h"
#include "game/core/SafetyAction.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/BuildingScoreTrigger.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/Ground.h"
#include "game/gameplay/PlayerStateSO.h"

namespace game {
namespace {

// The picture's rotation is kept in degrees, while the standard trigonometric functions work in
// radians.
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// A slide ends on the first still frame at least this long after the landing.
constexpr float kMinSlideSeconds = 0.05f;
// A body slower than this on both axes stands still. On a fixed or sideways-moving roof a landed
// body's speed becomes exactly zero; riding a roof that moves up and down leaves a residue of
// about 1e-8 from the roof's moves, which must not keep the character sliding for ever.
constexpr float kRestSpeed = 1e-4f;
// The dead character floats up until here, out of any view.
constexpr float kDeathFloatCeiling = 9999.0f;
// Where the charge and landing puffs sit below the character's centre.
constexpr float kChargeParticleDrop = 0.5f;
constexpr float kLandParticleDrop = 1.0f;

}  // namespace

// The object stays inactive until Init has placed it on the new stage and activates it again.
void PlayerController::Reset() {
  gameObject().SetActive(false);
}

bool PlayerController::HasParts() const {
  if (rb != nullptr && capsuleCollider2D != nullptr && gameStateSO != nullptr &&
      playerStateSO != nullptr) {
    return true;
  }
  engine::Log::Error("PlayerController without its body, capsule or state assets: " +
                     gameObject().name());
  return false;
}

void PlayerController::Init() {
  if (!HasParts()) {
    return;
  }
  transform().SetParent(nullptr, true);
  rb->SetVelocity({0.0f, 0.0f});
  rb->SetAngularVelocity(0.0f);
  // Replaces the FreezePosition that Die sets; without this and the capsule enabled below, a
  // character that died could neither move nor touch anything.
  rb->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
  capsuleCollider2D->SetEnabled(true);
  ForgetTouch();
  // Must come before the placement, which asks playerStateSO for the confirmed building.
  playerStateSO->Init(gameStateSO->currentStage, gameStateSO->firstBuilding);
  PlaceOnConfirmedBuilding();
  gameObject().SetActive(true);
  SafetyAction::SafeInvoke(playerSkin);
  Idle();
}

void PlayerController::Revive() {
  if (!HasParts()) {
    return;
  }
  rb->SetVelocity({0.0f, 0.0f});
  rb->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
  capsuleCollider2D->SetEnabled(true);
  ForgetTouch();
  PlaceOnConfirmedBuilding();
  // Must come before Idle, which confirms whatever state it finds: the failed jump would otherwise
  // become the confirmed one.
  playerStateSO->ResetToConfirmedState();
  Idle();
  Raise(updateScoreEvent);
}

// Reached from Init, Revive and the end of a slide. A level is completed here, at rest on the last
// building, and not at first touch, so a character that slides off the roof has not won.
void PlayerController::Idle() {
  playerStateSO->currentState = PlayerState::Idle;
  SetAlive(true);
  playerStateSO->ConfirmState();
  const Building* building = playerStateSO->CurrentBuilding();
  if (building != nullptr && building->IsLastBuilding() &&
      gameStateSO->currentGameState == GameState::InGame) {
    if (engine::Device* device = engine().Find<engine::Device>()) {
      device->Vibrate();
    }
    Raise(levelCompleteEvent);
    PlaySfx(winSoundEffectSO);
  }
}

void PlayerController::OnMouseDownEvent(engine::Vector2 /*touchPosition*/, bool isNewInteraction,
                                        int /*touchID*/) {
  // A moving finger raises this event too, with the flag false, and must not start another charge.
  if (isNewInteraction) {
    PrepareJump();
  }
}

// Position and finger id play no part; the state check in Jump decides whether a release counts.
void PlayerController::OnMouseUpEvent(engine::Vector2 /*touchPosition*/, bool /*isNewInteraction*/,
                                      int /*touchID*/) {
  Jump();
}

void PlayerController::PrepareJump() {
  // Only a resting character can charge. A press during a flight or slide is dropped, not kept for
  // the landing.
  if (playerStateSO == nullptr || playerStateSO->currentState != PlayerState::Idle) {
    return;
  }
  playerStateSO->currentState = PlayerState::PrepareJump;
  SetTrigger("PrepareJump");
  const engine::Vector3 p = transform().position();
  PlayParticles(chargeJumpParticle, {p.x, p.y - kChargeParticleDrop, 0.0f}, &gameObject());
  mouseDownTime = time().time();
  PlaySfx(chargeSoundEffectSO);
}

void PlayerController::Jump() {
  if (playerStateSO == nullptr || playerStateSO->currentState != PlayerState::PrepareJump ||
      rb == nullptr) {
    return;
  }
  StopSfx(chargeSoundEffectSO);
  PlaySfx(jumpSoundEffectSO);
  playerStateSO->currentState = PlayerState::Jump;
  SetTrigger("Jump");
  StopParticles(chargeJumpParticle);
  const engine::Vector3 p = transform().position();
  PlayParticles(jumpParticle, p, nullptr);
  PlayParticles(jumpTrailParticle, p, &gameObject());
  // Leaves the roof before the launch, so that a moving building no longer carries the character
  // along.
  transform().SetParent(nullptr, true);
  // A tap of 0.1 s counts as 0.3 s and gives 4.5 units per second on each axis; a hold of 3 s
  // counts as 2 s and gives 30.
  const float charge =
      std::clamp(time().time() - mouseDownTime, GameStateSO::MIN_CHARGE_FORCE_SECONDS,
                 GameStateSO::MAX_CHARGE_FORCE_SECONDS);
  const float speed = charge * GameStateSO::JUMP_MAGNITUDE;
  rb->SetVelocity({speed, speed});
  mouseDownTime = -1.0f;
  // A wall touched in an earlier flight must not count as the landing place of this one.
  ForgetTouch();
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
  if (playerStateSO == nullptr) {
    return;
  }
  if (collision.tag == Building::BUILDING_TAG) {
    Building* building = collision.gameObject->GetComponentInParent<Building>();
    if (building == nullptr) {
      engine::Log::Error("Object tagged Building without a Building: " +
                         collision.gameObject->name());
      return;
    }
    // The character hit the building's left side below the roof. That is no landing yet, but in
    // flight the building is remembered, in case the body comes to rest against it and
    // LandAfterRest has to end the jump.
    if (!IsOverBuilding(*building)) {
      if (playerStateSO->currentState == PlayerState::Jump) {
        touchedBuilding = building;
        touchedObject = collision.gameObject;
      }
      return;
    }
    // Slide is let through as well, so a character sliding onto another roof is attached to that
    // one. Contacts while idle or charging change nothing.
    if (playerStateSO->currentState != PlayerState::Jump &&
        playerStateSO->currentState != PlayerState::Slide) {
      return;
    }
    LandSlide(*collision.gameObject);
  } else if (collision.tag == Ground::GROUND_TAG) {
    Die();
  } else {
    engine::Log::Error("Not handled: " + collision.tag);
  }
}

void PlayerController::LandSlide(engine::GameObject& roof) {
  PlaySfx(landSoundEffectSO);
  transform().SetParent(&roof.transform(), true);
  StopParticles(jumpTrailParticle);
  // A second roof touched during a slide gets the sound and the new parent, but does not restart
  // the slide timer or the landing animation.
  if (playerStateSO->currentState != PlayerState::Jump) {
    return;
  }
  ForgetTouch();
  startSlideTime = time().time();
  playerStateSO->currentState = PlayerState::Slide;
  SetTrigger("Land");
  const engine::Vector3 p = transform().position();
  PlayParticles(landParticle, {p.x, p.y - kLandParticleDrop, 0.0f}, nullptr);
}

// Ends a jump that came to rest on a contact OnCollisionEnter did not accept as a landing. Without
// it the state would stay Jump, and no press could start a new charge. Update calls it on still
// frames only; the first one starts the clock, and a later one at least a physics step on lands
// the character.
void PlayerController::LandAfterRest() {
  // A building switched off since the touch can no longer be landed on.
  if (touchedBuilding == nullptr || touchedObject == nullptr ||
      !touchedObject->activeInHierarchy()) {
    return;
  }
  // Still across a physics step: the top of a flight is not a rest.
  const float now = time().time();
  if (stillSince < 0.0f) {
    stillSince = now;
    return;
  }
  if (now - stillSince < engine::Time::FIXED_DELTA_TIME) {
    return;
  }
  // Taken before LandSlide, which clears touchedBuilding through ForgetTouch; the score booking
  // below still needs the building.
  Building& building = *touchedBuilding;
  LandSlide(*touchedObject);
  if (gameStateSO->currentGameState == GameState::InGame) {
    BuildingScoreTrigger::BookLanding(*playerStateSO, building, spawnScoreEffectEvent,
                                      updateScoreEvent);
  }
}

void PlayerController::ForgetTouch() {
  touchedBuilding = nullptr;
  touchedObject = nullptr;
  // Negative means no still frame has been seen; LandAfterRest starts its clock from this.
  stillSince = -1.0f;
}

void PlayerController::Die() {
  PlaySfx(deathSoundEffectSO);
  StopSfx(chargeSoundEffectSO);
  // Death can come while charging (the view pushes an idle character off): the glow goes with
  // the charge sound, or it would shine on under the next start menu.
  StopParticles(chargeJumpParticle);
  playerStateSO->currentState = PlayerState::Die;
  SetAlive(false);
  ForgetTouch();
  if (rb != nullptr) {
    // Holds the body against gravity, so that Update alone moves the dead character, by its
    // transform.
    rb->SetConstraints(engine::RigidbodyConstraints2D::FreezePosition);
  }
  if (capsuleCollider2D != nullptr) {
    // Without its capsule the character floats up past the buildings and touches nothing more.
    capsuleCollider2D->SetEnabled(false);
  }
  transform().SetParent(nullptr, true);
  // Raised last, so a response that revives the character at once is not undone by the rest of
  // this method.
  Raise(gameOverEvent);
}

void PlayerController::Update() {
  if (playerStateSO == nullptr || gameStateSO == nullptr || rb == nullptr) {
    return;
  }
  const engine::Vector3 p = transform().position();
  playerStateSO->currentPosition = {p.x, p.y};
  const engine::Vector2 velocity = rb->velocity();
  if (avatarImage != nullptr) {
    engine::Transform& picture = avatarImage->transform();
    if (playerStateSO->currentState == PlayerState::Jump) {
      const float angle = picture.rotation() * kDegToRad;
      // The picture's current heading as a unit vector, pulled towards the velocity by the frame
      // time as a fraction. From 0 degrees at velocity (15, 15) and 0.02 s, it becomes (1.28,
      // 0.3), about 13 degrees. The cap of 1 keeps a long frame from overshooting the velocity.
      const engine::Vector2 right{std::cos(angle), std::sin(angle)};
      const engine::Vector2 turned =
          right + (velocity - right) * std::min(time().deltaTime(), 1.0f);
      picture.SetRotation(std::atan2(turned.y, turned.x) * kRadToDeg);
    } else {
      picture.SetRotation(0.0f);
    }
  }
  // Everything below needs a still body, the death float included. Movement also restarts the wait
  // in LandAfterRest.
  if (std::abs(velocity.x) > kRestSpeed || std::abs(velocity.y) > kRestSpeed) {
    stillSince = -1.0f;
    return;
  }
  // This may switch the state to Slide. The check below then finds no time elapsed, so Idle
  // follows on a later frame.
  if (playerStateSO->currentState == PlayerState::Jump) {
    LandAfterRest();
  }
  if (playerStateSO->currentState == PlayerState::Slide &&
      time().time() - startSlideTime > kMinSlideSeconds) {
    Idle();
  }
  // Uses the position read at the top of Update and climbs 5 units per second, 0.1 in a frame of
  // 0.02 s.
  if (playerStateSO->currentState == PlayerState::Die && p.y < kDeathFloatCeiling) {
    transform().SetPosition(
        {p.x, p.y + time().deltaTime() * GameStateSO::PLAYER_DEFAULT_DEATH_SPEED, 0.0f});
  }
}

// A missing capsule counts as zero size, which shrinks the corner and placement sums to the
// character's own position.
engine::Vector2 PlayerController::CapsuleSize() const {
  return capsuleCollider2D != nullptr ? capsuleCollider2D->size() : engine::Vector2{};
}

engine::Vector2 PlayerController::CapsuleOffset() const {
  return capsuleCollider2D != nullptr ? capsuleCollider2D->offset() : engine::Vector2{};
}

engine::Vector2 PlayerController::BottomRightPosition() const {
  const engine::Vector3 p = transform().position();
  const engine::Vector2 size = CapsuleSize();
  const engine::Vector2 offset = CapsuleOffset();
  // A capsule of 0.6 by 1.1 without offset, centred at (2, 8), has its corner at (2.3, 7.45).
  return {p.x + size.x * 0.5f + offset.x, p.y - size.y * 0.5f + offset.y};
}

bool PlayerController::IsOverBuilding(const Building& building) const {
  const engine::Vector2 p = BottomRightPosition();
  const engine::Vector2 t = building.TopLeftPosition();
  // False only when the corner is both left of the building and below its roof. For a roof corner
  // at (5, 7), (4.9, 6.5) is a side hit, while (5.2, 6.95), sunk slightly into the roof, still
  // counts as over it.
  return p.x >= t.x || p.y >= t.y;
}

void PlayerController::PlaceOnConfirmedBuilding() {
  Building* building = playerStateSO->ConfirmedBuilding();
  if (building == nullptr) {
    engine::Log::Error("No building to place the character on");
    return;
  }
  const engine::Vector2 roof = building->TopPosition();
  // Half the capsule's height puts the feet on the roof: at roof height 7 a capsule 1.1 tall
  // without offset is centred at 7.55.
  transform().SetPosition({roof.x, roof.y + CapsuleSize().y * 0.5f + CapsuleOffset().y, 0.0f});
  // As a child of the building, the character moves along with it while waiting.
  transform().SetParent(&building->transform(), true);
}

void PlayerController::SetTrigger(const char* name) const {
  if (animator != nullptr) {
    animator->SetTrigger(name);
  }
}

void PlayerController::SetAlive(bool alive) const {
  if (animator != nullptr) {
    animator->SetBool("IsAlive", alive);
  }
}

// Like the helpers around it, skips a channel that is not set, so the jump logic runs on without
// sound or effects.
void PlayerController::PlaySfx(const AudioSO* sound) const {
  if (playSfxEvent != nullptr) {
    playSfxEvent->Raise(sound);
  }
}

void PlayerController::StopSfx(const AudioSO* sound) const {
  if (stopSfxEvent != nullptr) {
    stopSfxEvent->Raise(sound);
  }
}

void PlayerController::PlayParticles(const engine::Template* particles, engine::Vector3 position,
                                     engine::GameObject* parent) const {
  if (playParticleEffectEvent != nullptr) {
    playParticleEffectEvent->Raise(particles, position, parent);
  }
}

void PlayerController::StopParticles(const engine::Template* particles) const {
  if (stopParticleEffectEvent != nullptr) {
    stopParticleEffectEvent->Raise(particles);
  }
}

void PlayerController::Raise(GameEvent* channel) {
  if (channel != nullptr) {
    channel->Raise();
  }
}

}  // namespace game
