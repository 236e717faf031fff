#pragma once

#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Drawable.h"

namespace engine {

class Sprite;

// A value drawn uniformly from [min, max] for every new particle; min = max for a constant.
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;
  static constexpr MinMaxFloat Constant(float value) { return {value, value}; }
  float Sample() const;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 1;
};

enum class SimulationSpace {
  Local,  // particles move with the system's object (and so with its parents)
  World,  // particles stay where they were emitted; only the emitter follows its object
};

struct ColorKey {
  float time = 0.0f;  // 0 at birth, 1 at death
  Color color;
};

// Emits, moves and draws small sprites. Particles live in a buffer of main.maxParticles made
// once (when the system wakes, or when the limit changes); emission stops while it is full, so a
// warmed-up system allocates nothing per frame. The system simulates every frame with the frame
// time. Sizes and speeds are world units; directions are degrees counter-clockwise from +x in
// the object's frame (90 = up).
class ParticleSystem : public Drawable {
 public:
  static constexpr float GRAVITY = 9.81f;
  static constexpr int MAX_PARTICLES_LIMIT = 100000;

  struct MainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // play whenever the system becomes active
    MinMaxFloat startLifetime = MinMaxFloat::Constant(5.0f);
    MinMaxFloat startSpeed = MinMaxFloat::Constant(5.0f);
    MinMaxFloat startSize = MinMaxFloat::Constant(1.0f);
    Color startColor = Color::White();
    float gravityModifier = 0.0f;  // times 9.81 units/s² downward, in world space
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
  };
  struct EmissionModule {
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
  };
  // A cone: particles leave within angle degrees either side of direction, from a disc of the
  // given radius around the object's position.
  struct ShapeModule {
    float direction = 90.0f;
    float angle = 25.0f;
    float radius = 0.0f;
  };
  // Multiplies the start colour; keys in time order.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    std::vector<ColorKey> keys;
    Color Evaluate(float t) const;
  };
  // Multiplies the start size, over 0..1 of each particle's life.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size;
  };

  struct Particle {
    Vector2 position;  // in the simulation space: relative to the object, or the world
    Vector2 velocity;
    float age;
    float lifetime;
    float size;
    Color color;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;

  // The particle picture; null draws a soft round dot.
  const Sprite* sprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
  // The size of particles emitted from now on; those alive keep theirs.
  void SetStartSize(float size) { main.startSize = MinMaxFloat::Constant(size); }

  // Starts emitting from the beginning of the cycle; nothing if already playing.
  void Play();
  // Stops emitting; particles alive live out their lives.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // Emits count particles now (as far as the buffer allows).
  void Emit(int count);
  // Advances the system by dt seconds.
  void Simulate(float dt);

  // From Play until Stop; a system that does not loop also stops once its cycle is over and its
  // last particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // The live particles, oldest first.
  std::span<const Particle> particles() const { return particles_; }
  // Seconds into the current emission cycle.
  float playbackTime() const { return cycleTime_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  Bounds bounds() const override;
  void Draw(Renderer& renderer, const ViewTransform& view) override;

 private:
  struct Frame;
  Frame WorldFrame() const;
  void Reserve();
  void Spawn(const Frame& frame);
  float SizeOf(const Particle& p) const;

  std::vector<Particle> particles_;
  const Sprite* sprite_ = nullptr;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
