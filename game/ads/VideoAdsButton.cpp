/*
 * Runs the wait for a video as a routine and keeps its handle in routine_. ShowAds starts the
 * routine, which clears the handle and hides the label when it ends by itself; Reset and OnDisable
 * do both when the wait is cut short.
 */
#include "game/ads/VideoAdsButton.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiText.h"
#include "game/ads/VideoAdsManager.h"

namespace game {

void VideoAdsButton::Init(GameDelegate onShowAdsSuccess) {
  this->onShowAdsSuccess = std::move(onShowAdsSuccess);
}

void VideoAdsButton::Reset() {
  StopWaiting();
  SetLoadingShown(false);
}

void VideoAdsButton::OnDisable() {
  StopWaiting();
  SetLoadingShown(false);
}

bool VideoAdsButton::isWaiting() const {
  // The handle alone does not tell: a routine that ends inside StartRoutine clears routine_ before
  // ShowAds assigns the returned handle, so the scheduler is asked too.
  return routine_ && scene().routines().IsRunning(routine_);
}

void VideoAdsButton::ShowAds() {
  if (isWaiting()) {
    return;
  }
  // The routine runs at once up to its first wait; if a video was ready it has ended already.
  routine_ = StartRoutine(DoOnVideoAdsClick());
}

engine::Routine VideoAdsButton::DoOnVideoAdsClick() {
  SetLoadingShown(true);
  for (int i = 0; i < VideoAdsManager::WAIT_READY_SECONDS; ++i) {
    VideoAdsManager* manager = VideoAdsManager::Instance();
    if (manager != nullptr && manager->IsReady()) {
      SetLoadingShown(false);
      // Passes a copy, so the button keeps its reward for later presses.
      manager->ShowAds(onShowAdsSuccess);
      break;
    }
    // The last failed check is followed by a wait too: 3 checks at 0, 1 and 2 seconds give up at
    // about 3.
    co_await engine::WaitForSeconds{1.0f};
  }
  routine_ = {};
  SetLoadingShown(false);
}

void VideoAdsButton::StopWaiting() {
  if (routine_) {
    StopRoutine(std::exchange(routine_, {}));
  }
}

void VideoAdsButton::SetLoadingShown(bool shown) {
  if (loadingText != nullptr) {
    loadingText->gameObject().SetActive(shown);
  }
}

}  // namespace game
