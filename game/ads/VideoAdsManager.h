#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ads/AdServiceListener.h"
#include "engine/scene/Component.h"
#include "game/core/GameDelegate.h"

// The game's identifier with the ad service is a setting of the build
// (-DSKYLEAP_ADS_GAME_ID=\"...\").
#ifndef SKYLEAP_ADS_GAME_ID
#define SKYLEAP_ADS_GAME_ID "skyleap-android"
#endif

namespace engine {
class AdService;
class Engine;
}  // namespace engine

namespace game {

// The one component that talks to the platform's rewarded-video service (the engine's
// AdService): it initialises the service when it starts, says whether a video is ready, asks for
// a video, and runs the asker's callback when the service reports a video watched to the end.
// Without a service, or on a device the service does not support, nothing is ready and nothing
// is shown.
class VideoAdsManager : public engine::Component, public engine::AdServiceListener {
 public:
  // The number of one-second readiness checks a video button makes.
  static constexpr int WAIT_READY_SECONDS = 3;

  VideoAdsManager() = default;
  ~VideoAdsManager() override;

  // The remembered manager; when none is (or it was destroyed), the active one of the scene,
  // remembered from then on. Null when the scene has none.
  static VideoAdsManager* Instance();

  // Whether a video of the placement is ready.
  bool IsReady() const;
  // Whether a video is on screen (or playing, headless).
  bool IsShowing() const;

  // Remembers the callback (replacing the previous one) and asks for a video. Readiness is the
  // caller's to check. The callback runs once, when this video is reported watched to the end.
  void ShowAds(GameDelegate afterVideoAdFinishedFunc);

  // For the automation console: {"ready": bool, "showing": bool}; both false without a manager.
  static nlohmann::ordered_json ConsoleState();

  // The service's reports (main thread, end of frame).
  void OnAdsReady(std::string_view placementId) override;
  void OnAdsDidError(std::string_view message) override;
  void OnAdsDidStart(std::string_view placementId) override;
  void OnAdsDidFinish(std::string_view placementId, engine::ShowResult result) override;

  void Start() override;
  void OnDestroy() override;

 private:
  static constexpr std::string_view PLACEMENT_ID = "rewardedVideo";
  static constexpr std::string_view GAME_ID = SKYLEAP_ADS_GAME_ID;

  void Init();
  void Forget();
  // The service, while it is still the engine's.
  engine::AdService* Service() const;

  static VideoAdsManager* _instance;
  GameDelegate afterVideoAdFinishedFunc;
  // The service Start initialised, and its engine; none when videos are not supported here.
  engine::AdService* service_ = nullptr;
  engine::Engine* owner_ = nullptr;
};

}  // namespace game
