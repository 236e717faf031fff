#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSimulation.h"

namespace engine {

// Our own rewarded-video service. Every placement shares one simulated video: ready once the
// service is initialised (unless the outcome is Never), not ready while it plays, ready again
// (with a ready report) after each showing.
//   Headless (no overlay): a showing reports its start, then after delaySeconds of game time
//   ends with the outcome: Finished, Skipped, or an error and Failed.
//   With the overlay (a window with the UI system): a full-screen overlay counts down
//   overlaySeconds; "AdSkipButton" ends it Skipped, and once the countdown ran out
//   "AdCloseButton" ends it Finished. The Fail outcome plays no overlay and fails as headless.
class SimulatedAdService : public AdService {
 public:
  explicit SimulatedAdService(Engine& engine, AdSimulation settings = {});
  ~SimulatedAdService() override;

  const AdSimulation& settings() const { return settings_; }
  // Takes effect for the next readiness question and the next showing.
  void SetOutcome(AdOutcome outcome);
  // How the next overlays look (the game's own panel, buttons and words); the plain look by
  // default.
  void SetOverlayLook(AdOverlay::Look look) { overlayLook_ = std::move(look); }

  bool IsSupported() const override { return settings_.supported; }
  const std::string& defaultPlacement() const override { return settings_.defaultPlacement; }
  bool isShowing() const override { return showing_; }
  bool overlayShown() const { return overlay_ != nullptr; }

 protected:
  void OnInitialized() override;
  bool PlacementReady(std::string_view placementId) const override;
  void StartShowing(std::string_view placementId) override;
  void Advance() override;

 private:
  void EndShowing(ShowResult result);
  double Now() const;

  AdSimulation settings_;
  bool showing_ = false;
  std::string placement_;
  double endTime_ = 0.0;
  std::unique_ptr<AdOverlay> overlay_;
  AdOverlay::Look overlayLook_;
  bool warnedNoUi_ = false;
};

}  // namespace engine
