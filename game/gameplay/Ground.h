#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace game {

// The strip below the view whose touch ends the run. It sizes itself from the main camera and the
// screen: as wide as the view, centred half a view height below y = 0 at the camera's x. Its
// collider measures one unit before scaling. Kept beside the view by being a child of the
// camera's object.
class Ground : public engine::Component {
 public:
  static constexpr std::string_view GROUND_TAG = "Ground";

  // Runs when the component starts; may be run again. A screen of zero width or height, or no
  // main camera, changes nothing (logged).
  void Init();
  void Start() override { Init(); }
};

}  // namespace game
