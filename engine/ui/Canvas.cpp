/*
 * Turns the engine's screen size into a canvas scale and a canvas rectangle, and keeps a
 * process-wide list of living canvases. The constructor and destructor maintain that list. The
 * scale is computed afresh on each request, so a resized screen or a changed setting needs no
 * notification.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}

std::uint64_t NextSequence() {
  static std::uint64_t next = 0;
  return next++;
}

}  // namespace

Canvas::Canvas() : sequence_(NextSequence()) {
  Registry().push_back(this);
}

Canvas::~Canvas() {
  std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::All() {
  return Registry();
}

void Canvas::SetReferenceResolution(Vector2 size) {
  // The negated comparisons also reject NaN, which keeps both divisors in ScaleFor above zero.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
    Log::Warning("Canvas reference resolution must be positive; kept " +
                 std::to_string(reference_.x) + " x " + std::to_string(reference_.y));
    return;
  }
  reference_ = size;
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
}

float Canvas::ScaleFor(ScreenSize screen) const {
  // At least one pixel, so that an empty screen gives neither a zero scale for rect() to divide by
  // nor a log2 of zero.
  const float w = static_cast<float>(std::max(1, screen.width));
  const float h = static_cast<float>(std::max(1, screen.height));
  const float byWidth = w / reference_.x;
  const float byHeight = h / reference_.y;
  switch (scaleMode_) {
    case ScaleMode::Expand:
      return std::min(byWidth, byHeight);
    case ScaleMode::MatchWidthOrHeight:
      // Equals byWidth^(1 - match) × byHeight^match: ratios 2 and 1 with match 0.5 give about
      // 1.41.
      return std::exp2(std::log2(byWidth) * (1.0f - match_) + std::log2(byHeight) * match_);
    case ScaleMode::ConstantPixelSize:
      break;
  }
  return 1.0f;
}

float Canvas::scaleFactor() const {
  return ScaleFor(engine().screen());
}

UiRect Canvas::rect() const {
  const ScreenSize screen = engine().screen();
  // With the defaults a 1920 × 1080 screen has scale 0.5625 and a canvas of about 3413 × 1920
  // units.
  const float scale = ScaleFor(screen);
  return {0.0f, 0.0f, static_cast<float>(screen.width) / scale,
          static_cast<float>(screen.height) / scale};
}

RectTransform& Canvas::rectTransform() {
  if (auto* rt = gameObject().GetComponent<RectTransform>()) {
    return *rt;
  }
  return gameObject().AddComponent<RectTransform>();
}

}  // namespace engine
