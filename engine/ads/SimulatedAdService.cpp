/*
 * Simulates a video showing in game time. StartShowing marks the showing open and picks how it
 * will end, Advance checks it once a frame, and EndShowing closes it and reports. If an overlay
 * was made, its result ends the showing; otherwise the end time and the outcome do. While showing_
 * is set no placement is ready.
 */
#include "engine/ads/SimulatedAdService.h"

#include <utility>

#include "engine/ads/AdOverlay.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace engine {

SimulatedAdService::SimulatedAdService(Engine& engine, AdSimulation settings)
    : AdService(engine), settings_(std::move(settings)) {
  // Written negated so that NaN, which fails the comparison, becomes 0 along with negative delays.
  if (!(settings_.delaySeconds >= 0.0f)) {
    settings_.delaySeconds = 0.0f;
  }
}

SimulatedAdService::~SimulatedAdService() = default;

void SimulatedAdService::SetOutcome(AdOutcome outcome) {
  const bool wasReady = IsReady();
  settings_.outcome = outcome;
  // Only a change to ready is reported: Never to Skip reports, Ready to Skip does not. During a
  // showing neither side is ready, so EndShowing makes the report.
  if (!wasReady && IsReady()) {
    ReportReady(defaultPlacement());
  }
}

double SimulatedAdService::Now() const {
  return static_cast<double>(engine().time().time());
}

void SimulatedAdService::OnInitialized() {
  if (IsReady()) {
    ReportReady(defaultPlacement());
  }
}

bool SimulatedAdService::PlacementReady(std::string_view /*placementId*/) const {
  return settings_.outcome != AdOutcome::Never && !showing_;
}

void SimulatedAdService::StartShowing(std::string_view placementId) {
  showing_ = true;
  placement_ = std::string(placementId);
  endTime_ = Now() + static_cast<double>(settings_.delaySeconds);
  ReportStart(placement_);
  if (!settings_.overlay || settings_.outcome == AdOutcome::Fail) {
    return;
  }
  if (engine().Find<UiSystem>() == nullptr) {
    if (!warnedNoUi_) {
      warnedNoUi_ = true;
      Log::Warning("No UI to show the video on: videos end by themselves");
    }
    return;
  }
  overlay_ =
      std::make_unique<AdOverlay>(engine().scene(), Now(), settings_.overlaySeconds, overlayLook_);
}

void SimulatedAdService::Advance() {
  if (!showing_) {
    return;
  }
  if (overlay_ != nullptr) {
    // Checked before use: without its overlay the showing could get no result and would block
    // readiness, so it ends as Failed.
    if (!overlay_->alive()) {
      Log::Error("The video's overlay went away before it ended");
      ReportError("Video overlay destroyed");
      EndShowing(ShowResult::Failed);
      return;
    }
    overlay_->Advance(Now());
    if (const auto result = overlay_->result()) {
      EndShowing(*result);
    }
    return;
  }
  if (Now() < endTime_) {
    return;
  }
  switch (settings_.outcome) {
    case AdOutcome::Ready:
    case AdOutcome::Never:  // became Never while playing: this video still plays to the end
      EndShowing(ShowResult::Finished);
      break;
    case AdOutcome::Skip:
      EndShowing(ShowResult::Skipped);
      break;
    case AdOutcome::Fail:
      ReportError("Video failed to play");
      EndShowing(ShowResult::Failed);
      break;
  }
}

void SimulatedAdService::EndShowing(ShowResult result) {
  overlay_.reset();
  // Cleared before IsReady, which is false while showing. Finish is queued ahead of ready, so
  // listeners hear them in that order.
  showing_ = false;
  ReportFinish(placement_, result);
  if (IsReady()) {
    ReportReady(defaultPlacement());
  }
}

}  // namespace engine
