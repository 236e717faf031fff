#pragma once

#include <string_view>

#include "engine/ads/ShowResult.h"

namespace engine {

// Receives the ad service's reports. They arrive on the main thread, at the end of a frame
// (EndFrame), never inside a call made to the service.
class AdServiceListener {
 public:
  virtual ~AdServiceListener() = default;
  // A video of that placement can be shown now.
  virtual void OnAdsReady(std::string_view placementId) = 0;
  virtual void OnAdsDidError(std::string_view message) = 0;
  virtual void OnAdsDidStart(std::string_view placementId) = 0;
  // Every Show the service takes on ends in exactly one such report; a Show refused because a
  // video is already on screen only reports an error.
  virtual void OnAdsDidFinish(std::string_view placementId, ShowResult result) = 0;
};

}  // namespace engine
