#pragma once

#include "engine/ads/AdOverlay.h"

namespace engine {
class FontRegistry;
class UiSprites;
}  // namespace engine

namespace game {

// The simulated rewarded video in the game's own style: a menu panel with the video icon inside
// the countdown ring, which fills as the video plays, the countdown below it and the skip and
// close buttons at its foot, every text in the player's language and script.
class VideoAdsScreen {
 public:
  // The look for the ad service's overlay. The sprites and fonts must outlive it.
  static engine::AdOverlay::Look Look(engine::UiSprites& sprites,
                                      const engine::FontRegistry& fonts);
};

}  // namespace game
