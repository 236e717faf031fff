#pragma once

#include "engine/scene/Component.h"

namespace game {

// The start menu's test button: shows a video when one is ready and only logs when it was
// watched; it grants nothing.
class TestAdsButton : public engine::Component {
 public:
  // "NOT READY" when no video is ready; otherwise asks for a video whose reward only logs
  // "Video Ads shown, give reward".
  void OnTestAdsButtonClick();
};

}  // namespace game
