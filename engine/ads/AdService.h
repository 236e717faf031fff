#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdServiceListener.h"
#include "engine/ads/ShowResult.h"
#include "engine/app/EngineSystem.h"

namespace engine {

class Engine;

// The platform's rewarded-video service: whether it works on this device, initialisation with
// the game's identifier, readiness per placement, showing a placement, and the four reports to
// its listeners. Reports are queued and delivered in EndFrame on the main thread, in the order
// they were made; a report made while reports are delivered waits for the next frame.
//
// The service adds itself to the engine's frame and registers as its AdService
// (engine.Find<AdService>()) for its lifetime. Implementations say what they do in the
// protected hooks.
class AdService : public EngineSystem {
 public:
  explicit AdService(Engine& engine);
  ~AdService() override;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  virtual bool IsSupported() const = 0;
  // Once; later calls are refused with a warning. An empty game id is refused with an error
  // and leaves the service unusable.
  void Initialize(std::string_view gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  // The placement IsReady() asks about, as set up on the service's side.
  virtual const std::string& defaultPlacement() const = 0;
  bool IsReady() const { return IsReady(defaultPlacement()); }
  bool IsReady(std::string_view placementId) const;

  // Shows a video of the placement. Without a ready video the showing fails (an error and a
  // Failed report); while another video is on screen the request is refused (an error only).
  void Show(std::string_view placementId);
  virtual bool isShowing() const = 0;

  void AddListener(AdServiceListener& listener);
  void RemoveListener(AdServiceListener& listener);

  SystemOrder order() const final { return SystemOrder::Ads; }
  void EndFrame(Engine& engine) final;
  std::size_t pendingReports() const { return queue_.size(); }

 protected:
  Engine& engine() const { return engine_; }

  // Called once the service took the identifier.
  virtual void OnInitialized() {}
  // Whether a video of the placement can be shown now (the service is initialised).
  virtual bool PlacementReady(std::string_view placementId) const = 0;
  // Starts showing a ready video of the placement.
  virtual void StartShowing(std::string_view placementId) = 0;
  // Each frame in EndFrame, before the reports are delivered.
  virtual void Advance() {}

  void ReportReady(std::string_view placementId);
  void ReportError(std::string_view message);
  void ReportStart(std::string_view placementId);
  void ReportFinish(std::string_view placementId, ShowResult result);

 private:
  enum class Kind { Ready, Error, Start, Finish };
  struct Report {
    Kind kind;
    std::string text;
    ShowResult result;
  };
  void Deliver(const Report& report);

  Engine& engine_;
  std::string gameId_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::vector<Report> queue_;
  std::vector<Report> delivering_;
  std::vector<AdServiceListener*> listeners_;
};

}  // namespace engine
