#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/core/GameDelegate.h"

namespace engine {
class Animator;
class CapsuleCollider2D;
class GameObject;
class RigidBody2D;
class Template;
}  // namespace engine

namespace game {

class AudioSO;
class AudioSOGameEvent;
class Building;
class GameEvent;
class GameStateSO;
class ParticleSystemGameEvent;
class ParticleSystemVector3GameEvent;
class Vector2ScoreDataGameEvent;
class PlayerStateSO;

// The character: idle on a roof, charging while the screen is held, flying after the release at
// 45° with a speed that grows with the hold, sliding after a landing, dead after touching the
// ground. Driven by the press and release channels, by the game flow (Reset, Init, Revive) and by
// its capsule's contacts; it announces what it does on channels. Fields are set with the scene;
// channels, sounds, particles, the animator and the picture may be left out.
// A flight whose contact with a building did not land (a wall, a roof's corner) lands on that
// building once the body stands still, booking it if nothing did: a touch that lasts starts no
// new contact, and the character would otherwise wait in the air state for ever.
class PlayerController : public engine::Component {
 public:
  GameEvent* gameOverEvent = nullptr;
  GameEvent* levelCompleteEvent = nullptr;
  GameEvent* updateScoreEvent = nullptr;
  // The score popup of a landing the character books itself after a rest against a wall.
  Vector2ScoreDataGameEvent* spawnScoreEffectEvent = nullptr;
  ParticleSystemVector3GameEvent* playParticleEffectEvent = nullptr;
  ParticleSystemGameEvent* stopParticleEffectEvent = nullptr;
  AudioSOGameEvent* playSfxEvent = nullptr;
  AudioSOGameEvent* stopSfxEvent = nullptr;
  GameStateSO* gameStateSO = nullptr;
  PlayerStateSO* playerStateSO = nullptr;
  const AudioSO* jumpSoundEffectSO = nullptr;
  const AudioSO* landSoundEffectSO = nullptr;
  const AudioSO* chargeSoundEffectSO = nullptr;
  const AudioSO* deathSoundEffectSO = nullptr;
  const AudioSO* winSoundEffectSO = nullptr;
  // The child showing the character, turned toward the flight direction.
  engine::GameObject* avatarImage = nullptr;
  // Receives the triggers "PrepareJump", "Jump", "Land" and the boolean "IsAlive".
  engine::Animator* animator = nullptr;
  engine::RigidBody2D* rb = nullptr;
  // Its size and offset (unscaled) place the character's feet.
  engine::CapsuleCollider2D* capsuleCollider2D = nullptr;
  const engine::Template* jumpParticle = nullptr;
  const engine::Template* landParticle = nullptr;
  const engine::Template* chargeJumpParticle = nullptr;
  const engine::Template* jumpTrailParticle = nullptr;
  // Dresses the character in the worn skin as it is set up for a run (the scene points it at the
  // character's PlayerSkin); may be left empty.
  GameDelegate playerSkin;

  // Hides the character; its state stays until Init.
  void Reset();
  // On the stage's first building, idle, with no points, shown.
  void Init();
  // Back on the last roof it rested on, with the score confirmed there.
  void Revive();

  // A new press starts a charge; a finger that only moves does nothing.
  void OnMouseDownEvent(engine::Vector2 touchPosition, bool isNewInteraction, int touchID);
  // Any release launches a charged jump.
  void OnMouseUpEvent(engine::Vector2 touchPosition, bool isNewInteraction, int touchID);

  // Whether the feet are over the roof: the bottom-right corner is at or right of the roof's
  // left edge, or at or above the roof.
  bool IsOverBuilding(const Building& building) const;
  // The bottom-right corner of the capsule's box.
  engine::Vector2 BottomRightPosition() const;

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void Idle();
  void PrepareJump();
  void Jump();
  void LandSlide(engine::GameObject& roof);
  // Lands on the building touched without landing once the body has stood still for a step.
  void LandAfterRest();
  void ForgetTouch();
  void Die();
  void PlaceOnConfirmedBuilding();
  bool HasParts() const;
  engine::Vector2 CapsuleSize() const;
  engine::Vector2 CapsuleOffset() const;
  void SetTrigger(const char* name) const;
  void SetAlive(bool alive) const;
  void PlaySfx(const AudioSO* sound) const;
  void StopSfx(const AudioSO* sound) const;
  void PlayParticles(const engine::Template* particles, engine::Vector3 position,
                     engine::GameObject* parent) const;
  void StopParticles(const engine::Template* particles) const;
  static void Raise(GameEvent* channel);

  // Game time at which the current slide began.
  float startSlideTime = 0.0f;
  // Game time at which the current charge began; -1 after a jump.
  float mouseDownTime = -1.0f;
  // The building last touched in this flight without landing, and the touched collider's object.
  Building* touchedBuilding = nullptr;
  engine::GameObject* touchedObject = nullptr;
  // Game time since which the body has stood still in this flight; -1 while it moves.
  float stillSince = -1.0f;
};

}  // namespace game
