#pragma once

#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectTransform;

// A display-only bar (the in-play progress): its fill element spans the left value × 100 % of
// the slider's width (the fill's x anchors are set to 0 and value). The value is kept in 0..1.
class Slider : public UiBehaviour {
 public:
  float value() const { return value_; }
  // Clamped to 0..1; NaN reads as 0.
  void SetValue(float value);
  RectTransform* fillRect() const;
  void SetFillRect(RectTransform* fill);

 private:
  void Apply();

  float value_ = 0.0f;
  UiRef<RectTransform> fill_;
};

}  // namespace engine
