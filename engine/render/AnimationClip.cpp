/*
 * Stores curves and sprite frames by object path and writes their values at a given time into an
 * object tree. Sample first maps the time into the clip's length, then resolves each path from the
 * root again on every call, so objects may come and go between calls. The setters keep one curve
 * per path and property and one sprite track per path, replacing an earlier one.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Walks the path one name at a time; null when an object on the way is missing.
Transform* FindPath(Transform& root, std::string_view path) {
  Transform* t = &root;
  while (!path.empty() && t != nullptr) {
    // For "Body/Head" the first pass finds "Body" and leaves "Head"; the second finds no slash,
    // takes the rest and ends the loop.
    const auto slash = path.find('/');
    t = t->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return t;
}

}  // namespace

float AnimationClip::length() const {
  // Any length from zero up counts as explicit; the default of -1 means it is worked out from the
  // keys.
  if (length_ >= 0.0f) {
    return length_;
  }
  float end = 0.0f;
  for (const CurveBinding& c : curves_) {
    end = std::max(end, c.curve.duration());
  }
  for (const SpriteTrack& s : spriteTracks_) {
    if (!s.frames.empty()) {
      // SetSpriteFrames keeps the frames sorted, so the last one has the latest time.
      end = std::max(end, s.frames.back().time);
    }
  }
  return end;
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  for (CurveBinding& c : curves_) {
    if (c.path == path && c.property == property) {
      c.curve = std::move(curve);
      return;
    }
  }
  curves_.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::SetSpriteFrames(std::string path, std::vector<SpriteKeyframe> frames) {
  // Stable, so among frames with equal times the one given last stays last, and Sample shows that
  // one.
  std::stable_sort(
      frames.begin(), frames.end(),
      [](const SpriteKeyframe& a, const SpriteKeyframe& b) { return a.time < b.time; });
  for (SpriteTrack& s : spriteTracks_) {
    if (s.path == path) {
      s.frames = std::move(frames);
      return;
    }
  }
  spriteTracks_.push_back({std::move(path), std::move(frames)});
}

void AnimationClip::Sample(GameObject& root, float time) const {
  const float end = length();
  if (looping_ && end > 0.0f) {
    // With a length of 0.5, time 1.2 becomes 0.2 and time 0.5 becomes 0, so a looping clip never
    // shows its exact end. Zero length takes the other branch, as fmod by zero gives NaN.
    time = std::fmod(std::max(time, 0.0f), end);
  } else {
    time = std::clamp(time, 0.0f, end);
  }
  for (const CurveBinding& c : curves_) {
    Transform* t = FindPath(root.transform(), c.path);
    if (t == nullptr) {
      continue;
    }
    const float v = c.curve.Evaluate(time);
    // Read afresh for each curve, so an X curve and a Y curve on one object add up instead of
    // undoing each other.
    Vector3 p = t->localPosition();
    Vector3 s = t->localScale();
    switch (c.property) {
      case AnimatedProperty::PositionX:
        p.x = v;
        t->SetLocalPosition(p);
        break;
      case AnimatedProperty::PositionY:
        p.y = v;
        t->SetLocalPosition(p);
        break;
      case AnimatedProperty::Rotation:
        t->SetLocalRotation(v);
        break;
      case AnimatedProperty::ScaleX:
        s.x = v;
        t->SetLocalScale(s);
        break;
      case AnimatedProperty::ScaleY:
        s.y = v;
        t->SetLocalScale(s);
        break;
    }
  }
  for (const SpriteTrack& track : spriteTracks_) {
    if (track.frames.empty()) {
      continue;
    }
    Transform* t = FindPath(root.transform(), track.path);
    SpriteRenderer* renderer =
        t != nullptr ? t->gameObject().GetComponent<SpriteRenderer>() : nullptr;
    if (renderer == nullptr) {
      continue;
    }
    // Before the first frame's time the first frame shows. With frames at 0, 0.1 and 0.3, time 0.2
    // picks the one at 0.1.
    const SpriteKeyframe* shown = &track.frames.front();
    for (const SpriteKeyframe& f : track.frames) {
      if (f.time <= time) {
        shown = &f;
      }
    }
    renderer->SetSprite(shown->sprite);
  }
}

}  // namespace engine
