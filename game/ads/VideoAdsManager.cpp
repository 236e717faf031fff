/*
 * Holds one pending reward callback between the request for a video and the service's report on
 * it. Start registers the component as a listener and initialises the service, ShowAds stores the
 * callback and asks for the video, and OnAdsDidFinish runs the callback on a Finished result.
 * After Init, the service is reached through Service(), which checks that the engine still has it.
 */
#include "game/ads/VideoAdsManager.h"

#include <string>
#include <utility>

#include "engine/ads/AdService.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/SafetyAction.h"

namespace game {

VideoAdsManager* VideoAdsManager::_instance = nullptr;

VideoAdsManager::~VideoAdsManager() {
  Forget();
}

VideoAdsManager* VideoAdsManager::Instance() {
  engine::Engine* current = engine::Engine::Current();
  // A manager of another engine (tests build one after another) is not this game's.
  if (_instance != nullptr && &_instance->engine() == current) {
    return _instance;
  }
  // A search that finds nothing stores null, so the next call searches again.
  _instance = current != nullptr ? current->scene().FindObjectOfType<VideoAdsManager>() : nullptr;
  return _instance;
}

void VideoAdsManager::Start() {
  Init();
}

void VideoAdsManager::Init() {
  engine::AdService* service = engine().Find<engine::AdService>();
  if (service == nullptr || !service->IsSupported()) {
    engine::Log::Info("Video ads are not supported here");
    return;
  }
  // Listening starts before Initialize, so a report made during that call already has a receiver.
  service->AddListener(*this);
  service->Initialize(GAME_ID, false);
  service_ = service;
  owner_ = &engine();
}

// service_ and owner_ are set and cleared together, so the null check on service_ covers both. The
// remembered pointer is only compared here, and callers get it only if the engine still returns
// the same service.
engine::AdService* VideoAdsManager::Service() const {
  // A service that went away before the manager has unregistered itself from the engine.
  return service_ != nullptr && owner_->Find<engine::AdService>() == service_ ? service_ : nullptr;
}

bool VideoAdsManager::IsReady() const {
  const engine::AdService* service = Service();
  return service != nullptr && service->IsReady(PLACEMENT_ID);
}

bool VideoAdsManager::IsShowing() const {
  const engine::AdService* service = Service();
  return service != nullptr && service->isShowing();
}

void VideoAdsManager::ShowAds(GameDelegate afterVideoAdFinishedFunc) {
  // Stored before Show, so the callback is in place for any report that follows.
  this->afterVideoAdFinishedFunc = std::move(afterVideoAdFinishedFunc);
  engine::AdService* service = Service();
  if (service == nullptr) {
    engine::Log::Warning("No ad service: no video shown");
    return;
  }
  service->Show(PLACEMENT_ID);
}

nlohmann::ordered_json VideoAdsManager::ConsoleState() {
  const VideoAdsManager* manager = Instance();
  return {{"ready", manager != nullptr && manager->IsReady()},
          {"showing", manager != nullptr && manager->IsShowing()}};
}

void VideoAdsManager::OnAdsReady(std::string_view /*placementId*/) {}

void VideoAdsManager::OnAdsDidError(std::string_view /*message*/) {}

void VideoAdsManager::OnAdsDidStart(std::string_view /*placementId*/) {}

void VideoAdsManager::OnAdsDidFinish(std::string_view /*placementId*/, engine::ShowResult result) {
  switch (result) {
    case engine::ShowResult::Failed:
      engine::Log::Error("Video failed to show");
      return;
    case engine::ShowResult::Skipped:
      engine::Log::Warning("Video was skipped - Do NOT reward the player");
      return;
    case engine::ShowResult::Finished: {
      // Taken before it runs: one watched video pays once, even if the service reports it
      // again or the reward itself asks for the next video.
      GameDelegate reward = std::exchange(afterVideoAdFinishedFunc, GameDelegate{});
      SafetyAction::SafeInvoke(reward);
      return;
    }
  }
  // Each case above returns, so only a result outside those three gets here.
  engine::Log::Info("Video result: " + engine::ShowResultName(result));
}

void VideoAdsManager::OnDestroy() {
  Forget();
}

// Runs from OnDestroy and again from the destructor; the second run finds service_ null and has
// nothing left to undo. Service() has to be asked before the pointers are cleared, and _instance
// is cleared only if it is this manager, so another remembered one stays.
void VideoAdsManager::Forget() {
  if (engine::AdService* service = Service()) {
    service->RemoveListener(*this);
  }
  service_ = nullptr;
  owner_ = nullptr;
  if (_instance == this) {
    _instance = nullptr;
  }
}

}  // namespace game
