/*
 * Checks ad requests, hands the accepted ones to the hooks of a derived class and queues the
 * outcomes for the listeners. EndFrame calls Advance before it delivers, so a report made by that
 * hook still goes out in the same frame. Listeners are held as raw pointers and must be removed
 * before they are destroyed.
 */
#include "engine/ads/AdService.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AdService::AdService(Engine& engine) : engine_(engine) {
  engine_.AddSystem(*this);
  engine_.Provide<AdService>(this);
}

AdService::~AdService() {
  // Another service may have registered under this type since; its entry must stay.
  if (engine_.Find<AdService>() == this) {
    engine_.Provide<AdService>(nullptr);
  }
  engine_.RemoveSystem(*this);
}

// A refused call leaves initialized_ false, so after an empty id a later call with a valid one
// still goes through.
void AdService::Initialize(std::string_view gameId, bool testMode) {
  if (!IsSupported()) {
    Log::Warning("Ad service not supported here: not initialised");
    return;
  }
  if (initialized_) {
    Log::Warning("Ad service already initialised; ignored: " + std::string(gameId));
    return;
  }
  if (gameId.empty()) {
    Log::Error("Ad service needs a game id: no videos this session");
    return;
  }
  gameId_ = std::string(gameId);
  testMode_ = testMode;
  // Set before the hook runs, because IsReady answers false until then.
  initialized_ = true;
  Log::Info("Ad service initialised: " + gameId_ + (testMode ? " (test mode)" : ""));
  OnInitialized();
}

bool AdService::IsReady(std::string_view placementId) const {
  return initialized_ && !placementId.empty() && PlacementReady(placementId);
}

void AdService::Show(std::string_view placementId) {
  // Checked before readiness: a Failed report for this request could be taken for the end of the
  // video still playing.
  if (isShowing()) {
    ReportError("A video is already showing; not showing " + std::string(placementId));
    return;
  }
  if (!initialized_) {
    ReportError("Ad service is not initialised");
    ReportFinish(placementId, ShowResult::Failed);
    return;
  }
  if (!IsReady(placementId)) {
    ReportError("No video ready for placement: " + std::string(placementId));
    ReportFinish(placementId, ShowResult::Failed);
    return;
  }
  StartShowing(placementId);
}

void AdService::AddListener(AdServiceListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) {
    listeners_.push_back(&listener);
  }
}

void AdService::RemoveListener(AdServiceListener& listener) {
  std::erase(listeners_, &listener);
}

void AdService::ReportReady(std::string_view placementId) {
  // Only Finish reports deliver their result; for the other kinds the value just fills the field.
  queue_.push_back({Kind::Ready, std::string(placementId), ShowResult::Failed});
}

void AdService::ReportError(std::string_view message) {
  queue_.push_back({Kind::Error, std::string(message), ShowResult::Failed});
}

void AdService::ReportStart(std::string_view placementId) {
  queue_.push_back({Kind::Start, std::string(placementId), ShowResult::Failed});
}

void AdService::ReportFinish(std::string_view placementId, ShowResult result) {
  queue_.push_back({Kind::Finish, std::string(placementId), result});
}

void AdService::EndFrame(Engine& /*engine*/) {
  Advance();
  // Reports made by listeners while these are delivered go out next frame.
  delivering_.clear();
  // Swapping lets the loop run over a vector that listeners cannot grow: a Show called from a
  // listener appends to queue_, which is now empty.
  std::swap(delivering_, queue_);
  for (const Report& report : delivering_) {
    Deliver(report);
  }
  delivering_.clear();
}

void AdService::Deliver(const Report& report) {
  // A copy: a listener may add or remove listeners; one removed meanwhile hears nothing more.
  const std::vector<AdServiceListener*> listeners = listeners_;
  for (AdServiceListener* listener : listeners) {
    // Only the pointer is compared before the call, so a listener that was removed and destroyed
    // by an earlier one is never dereferenced.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
      continue;
    }
    // Caught per listener, so one that throws keeps neither the others nor the remaining reports
    // from being delivered.
    try {
      switch (report.kind) {
        case Kind::Ready:
          listener->OnAdsReady(report.text);
          break;
        case Kind::Error:
          listener->OnAdsDidError(report.text);
          break;
        case Kind::Start:
          listener->OnAdsDidStart(report.text);
          break;
        case Kind::Finish:
          listener->OnAdsDidFinish(report.text, report.result);
          break;
      }
    } catch (const std::exception& e) {
      Log::Error(std::string("Ad report failed: ") + e.what());
    } catch (...) {
      Log::Error("Ad report failed");
    }
  }
}

}  // namespace engine
