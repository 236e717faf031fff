/*
 * Keeps a list of keys in time order and reads values between them by straight-line interpolation;
 * the constructor sorts once and AddKey inserts in place, because Evaluate relies on that order
 * for its binary search.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float value) {
  return AnimationCurve({{0.0f, value}});
}

void AnimationCurve::AddKey(float time, float value) {
  // Goes after existing keys of the same time, matching the stable sort; two keys sharing a time
  // between the ends make a jump, where Evaluate starts from the later one.
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, {time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) {
    return 0.0f;
  }
  if (time <= keys_.front().time) {
    return keys_.front().value;
  }
  if (time >= keys_.back().time) {
    return keys_.back().value;
  }
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) {
    return b.value;
  }
  // With keys (0, 0) and (2, 10), time 0.5 gives 0 + 10 * 0.5 / 2 = 2.5.
  return a.value + (b.value - a.value) * (time - a.time) / span;
}

}  // namespace engine
