/*
 * Emits, moves and draws short-lived particles. Each Update ages and moves the living ones, drops
 * the expired, then works out how many the rate and bursts add and passes that to Emit, which
 * spawns up to the limit. World-space particles take the object's pose at birth; local ones stay
 * relative to it and are placed when measured or drawn. Play and Stop govern emission only:
 * particles already out keep moving until they expire or are cleared.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Rotates counter-clockwise by the angle whose cosine and sine are given, so one pair of trig
// calls serves many points.
Vector2 Turn(Vector2 v, float cs, float sn) {
  return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A white dot whose alpha falls off toward its rim, for systems without a sprite of their own.
const Sprite& DefaultDot() {
  static const Sprite dot = [] {
    constexpr int kSide = 32;
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Opaque out to two thirds of the radius, then fading to 0 at the rim: d = 0.8 gives 0.6.
        const float alpha = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
        image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255.0f))});
      }
    }
    return Sprite(Texture::FromImage(image, "particle dot"), {0, 0, kSide, kSide},
                  static_cast<float>(kSide));
  }();
  return dot;
}

}  // namespace

float MinMaxFloat::Sample() const {
  // Equal ends give a fixed value without drawing a random number.
  return min == max ? min : Random::Range(min, max);
}

// Keys must be in ascending time order. Between two keys the colour is blended: alpha 1 at 0.5 and
// 0 at 1.0 give 0.5 at t = 0.75. Outside the keys the nearest end's colour holds.
Color ParticleSystem::ColorOverLifetimeModule::Evaluate(float t) const {
  if (keys.empty()) {
    return Color::White();
  }
  if (t <= keys.front().time) {
    return keys.front().color;
  }
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const ColorKey& b = keys[i];
    if (t <= b.time) {
      const ColorKey& a = keys[i - 1];
      const float span = b.time - a.time;
      const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
      return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
              a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    }
  }
  return keys.back().color;
}

// Where the system's object is in the world: what local-space particles are relative to.
struct ParticleSystem::Frame {
  Vector2 position;
  Vector2 scale;
  float cs;
  float sn;
  // Scales, then turns, then moves; another order would place points differently under uneven
  // scale.
  Vector2 ToWorld(Vector2 local) const {
    return position + Turn({local.x * scale.x, local.y * scale.y}, cs, sn);
  }
};

ParticleSystem::Frame ParticleSystem::WorldFrame() const {
  const Transform& t = transform();
  const Vector3 s = t.lossyScale();
  const float rad = t.rotation() * kDegToRad;
  return {t.position().xy(), {s.x, s.y}, std::cos(rad), std::sin(rad)};
}

// Makes room up front so that spawning need not reallocate. The buffer only grows: lowering
// maxParticles does not shrink it.
void ParticleSystem::Reserve() {
  const int limit = std::clamp(main.maxParticles, 0, MAX_PARTICLES_LIMIT);
  if (particles_.capacity() < static_cast<std::size_t>(limit)) {
    particles_.reserve(static_cast<std::size_t>(limit));
  }
}

void ParticleSystem::Awake() {
  Reserve();
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) {
    Play();
  }
}

// Clearing as well as stopping means nothing left over reappears when the system is enabled again.
void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::Update() {
  Simulate(time().deltaTime());
}

void ParticleSystem::Play() {
  // Playing again while already playing does not restart the cycle; call Stop first for that.
  if (playing_) {
    return;
  }
  Reserve();
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  emitCarry_ = 0.0f;
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

// Works whether or not the system is playing. Particles beyond the limit are dropped, not
// postponed.
void ParticleSystem::Emit(int count) {
  Reserve();
  const Frame frame = WorldFrame();
  const auto limit =
      static_cast<std::size_t>(std::clamp(main.maxParticles, 0, MAX_PARTICLES_LIMIT));
  for (int i = 0; i < count && particles_.size() < limit; ++i) {
    Spawn(frame);
  }
}

void ParticleSystem::Spawn(const Frame& frame) {
  const float angle = (shape.direction + Random::Range(-shape.angle, shape.angle)) * kDegToRad;
  Vector2 direction{std::cos(angle), std::sin(angle)};
  Vector2 offset;
  if (shape.radius > 0.0f) {
    // The square root spreads particles evenly over the disc; without it they would crowd the
    // centre. A random 0.25 gives half the radius, and the circle within that has a quarter of the
    // area.
    const float r = shape.radius * std::sqrt(Random::Value());
    const float a = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    offset = {r * std::cos(a), r * std::sin(a)};
  }
  Particle p;
  p.age = 0.0f;
  // Kept above 0 because age is divided by it later.
  p.lifetime = std::max(main.startLifetime.Sample(), 1e-4f);
  p.size = std::max(main.startSize.Sample(), 0.0f);
  p.color = main.startColor;
  const float speed = main.startSpeed.Sample();
  // The direction is turned but not scaled, so the object's scale shifts where world-space
  // particles start but not their speed.
  if (main.simulationSpace == SimulationSpace::World) {
    p.position = frame.ToWorld(offset);
    direction = Turn(direction, frame.cs, frame.sn);
  } else {
    p.position = offset;
  }
  p.velocity = direction * speed;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  dt = std::max(dt, 0.0f);
  // Gravity pulls down the world; in local space that is down as the object is turned.
  Vector2 gravity{0.0f, -GRAVITY * main.gravityModifier};
  if (main.simulationSpace == SimulationSpace::Local && gravity.y != 0.0f) {
    // Turned by the opposite angle, which WorldFrame's turn later undoes. For an object at 90
    // degrees, (0, -g) becomes (-g, 0) locally, which is down again in the world.
    const float rad = -transform().rotation() * kDegToRad;
    gravity = Turn(gravity, std::cos(rad), std::sin(rad));
  }
  // Survivors are packed toward the front in place; alive never passes the particle being read, so
  // none is overwritten before its turn.
  std::size_t alive = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) {
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    particles_[alive++] = p;
  }
  // Shrinking keeps the buffer; order is kept, so the oldest particles stay drawn first.
  particles_.resize(alive);

  if (emitting_) {
    // The minimum keeps each pass of the loop using up time; with a duration of 0 a looping system
    // would never leave it.
    const float duration = std::max(main.duration, 1e-3f);
    float left = dt;
    int toEmit = 0;
    // Splits the step at cycle ends. With duration 1, cycleTime_ 0.8 and a step of 0.5, it covers
    // 0.8 to 1.0, then 0 to 0.3 of the next cycle.
    while (true) {
      const float start = cycleTime_;
      const float end = std::min(start + left, duration);
      for (const ParticleBurst& b : emission.bursts) {
        // The end is excluded, so a burst on the border of two steps fires once. One timed exactly
        // at the duration does not fire.
        if (b.time >= start && b.time < end) {
          toEmit += std::max(b.count, 0);
        }
      }
      emitCarry_ += std::max(emission.rateOverTime, 0.0f) * (end - start);
      left -= end - start;
      cycleTime_ = end;
      if (end < duration) {
        break;
      }
      if (!main.looping) {
        emitting_ = false;
        break;
      }
      cycleTime_ = 0.0f;
      if (left <= 0.0f) {
        break;
      }
    }
    // Emits whole particles and carries the fraction over. A rate of 10 with steps of 0.016 adds
    // 0.16 each time, so the first particle comes on the seventh step.
    const float whole = std::floor(emitCarry_);
    emitCarry_ -= whole;
    toEmit += static_cast<int>(whole);
    // Runs after the movement pass, so new particles are first drawn where they spawned, at age 0.
    Emit(toEmit);
  }
  // A system that does not loop counts as playing until its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) {
    playing_ = false;
  }
}

float ParticleSystem::SizeOf(const Particle& p) const {
  if (!sizeOverLifetime.enabled || sizeOverLifetime.size.empty()) {
    return p.size;
  }
  return p.size * std::max(sizeOverLifetime.size.Evaluate(p.age / p.lifetime), 0.0f);
}

Bounds ParticleSystem::bounds() const {
  const Frame frame = WorldFrame();
  if (particles_.empty()) {
    return {frame.position, frame.position};
  }
  const bool local = main.simulationSpace == SimulationSpace::Local;
  Bounds b{};
  bool first = true;
  for (const Particle& p : particles_) {
    const Vector2 at = local ? frame.ToWorld(p.position) : p.position;
    const float half = SizeOf(p) * 0.5f;
    const Bounds one{at - Vector2{half, half}, at + Vector2{half, half}};
    // The first box replaces the zero one; growing from zero would always take in the world's
    // origin.
    if (first) {
      b = one;
      first = false;
    } else {
      b.Encapsulate(one.min);
      b.Encapsulate(one.max);
    }
  }
  return b;
}

void ParticleSystem::Draw(Renderer& renderer, const ViewTransform& view) {
  const Sprite& picture = sprite_ != nullptr ? *sprite_ : DefaultDot();
  if (picture.texture() == nullptr) {
    return;
  }
  const Frame frame = WorldFrame();
  const bool local = main.simulationSpace == SimulationSpace::Local;
  DrawParams params;
  for (const Particle& p : particles_) {
    // Position and size must be worked out as in bounds(), or particles could be culled while
    // still in view.
    const Vector2 at = local ? frame.ToWorld(p.position) : p.position;
    const float size = SizeOf(p);
    if (size <= 0.0f) {
      continue;
    }
    const Vector2 corner = view.WorldToPixel(at - Vector2{size * 0.5f, size * 0.5f});
    params.tint = p.color;
    if (colorOverLifetime.enabled) {
      // Expired particles are already gone, so the ratio stays below 1.
      params.tint = Multiply(p.color, colorOverLifetime.Evaluate(p.age / p.lifetime));
    }
    renderer.DrawSprite(
        picture, {corner.x, corner.y, size * view.pixelsPerUnitX, size * view.pixelsPerUnitY},
        params);
  }
}

}  // namespace engine
