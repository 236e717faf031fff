#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace game {

// The one-unit-wide wall at the view's left edge, as tall as the view, so a jump cannot leave the
// play field to the left. Sized like the ground, from the main camera and the screen; kept beside
// the view by being a child of the camera's object.
class LeftBound : public engine::Component {
 public:
  static constexpr std::string_view LEFT_BOUND_TAG = "LeftBound";

  // Runs when the component starts; may be run again. A screen of zero width or height, or no
  // main camera, changes nothing (logged).
  void Init();
  void Start() override { Init(); }
};

}  // namespace game
