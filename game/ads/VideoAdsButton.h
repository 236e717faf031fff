#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RoutineHandle.h"
#include "game/core/GameDelegate.h"

namespace engine {
class UiText;
}  // namespace engine

namespace game {

// Behind a menu's video button. A press waits for a video to be ready (one check at once, then
// one a second, VideoAdsManager::WAIT_READY_SECONDS checks in all) with the loading label shown,
// then asks the manager for the video with the menu's reward callback; after the last failed
// check it gives up silently and takes presses again. A press while it waits is ignored.
//
// The owning menu sets the reward with Init (from its own Init) and calls Reset whenever it
// opens; the button's onClick calls ShowAds.
class VideoAdsButton : public engine::Component {
 public:
  // Shown while the button waits for a video; set with the scene.
  engine::UiText* loadingText = nullptr;
  // The reward, run once when the video is watched to the end.
  GameDelegate onShowAdsSuccess;

  void Init(GameDelegate onShowAdsSuccess);
  // Back to idle: the loading label hidden and any wait given up.
  void Reset();
  // The button's press.
  void ShowAds();

  // Whether a press is waiting for a video.
  bool isWaiting() const;

  // Going inactive stops the wait (the engine stops the routine): forget it, or the button
  // would ignore every press for the rest of the session.
  void OnDisable() override;

 private:
  engine::Routine DoOnVideoAdsClick();
  void StopWaiting();
  void SetLoadingShown(bool shown);

  engine::RoutineHandle routine_;
};

}  // namespace game
