/*
 * A press asks for the manager afresh, logs and stops unless a video is ready, and otherwise hands
 * the manager a callback that only writes to the log.
 */
#include "game/ads/TestAdsButton.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/ads/VideoAdsManager.h"
#include "game/core/GameDelegate.h"

namespace game {

void TestAdsButton::OnTestAdsButtonClick() {
  VideoAdsManager* manager = VideoAdsManager::Instance();
  if (manager == nullptr || !manager->IsReady()) {
    engine::Log::Info("NOT READY");
    return;
  }
  GameDelegate logOnly;
  logOnly.Add([] { engine::Log::Info("Video Ads shown, give reward"); });
  manager->ShowAds(std::move(logOnly));
}

}  // namespace game
