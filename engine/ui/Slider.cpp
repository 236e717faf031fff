/*
 * Keeps a fraction and shows it by moving the fill's x anchors.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float value) {
  // NaN needs its own test, as std::clamp would not replace it.
  value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  Apply();
}

RectTransform* Slider::fillRect() const {
  return fill_.get();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  Apply();
}

void Slider::Apply() {
  if (RectTransform* fill = fill_.get()) {
    fill->SetAnchorMin({0.0f, fill->anchorMin().y});
    fill->SetAnchorMax({value_, fill->anchorMax().y});
  }
}

}  // namespace engine
