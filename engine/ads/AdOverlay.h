#pragma once

#include <optional>

#include "engine/ads/ShowResult.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Button;
class Scene;
class UiImage;
class UiText;

// The simulated video on screen: a canvas above every other one that covers the screen (and
// takes every touch), a countdown with a progress bar, "AdSkipButton" while it counts down and
// "AdCloseButton" once it ran out. A button press only records the result; the service reads
// it at the end of the frame. The objects go away with the overlay.
class AdOverlay {
 public:
  static constexpr int SORTING_ORDER = 32000;

  AdOverlay(Scene& scene, double now, float seconds);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Counts down to now; shows the close button once the time ran out.
  void Advance(double now);
  // Skipped or Finished once a button was pressed.
  std::optional<ShowResult> result() const { return result_; }
  // False once someone else destroyed the overlay's objects.
  bool alive() const { return !life_.expired(); }

 private:
  Scene& scene_;
  GameObject* root_ = nullptr;
  Lifetime::Token life_;
  UiText* countdown_ = nullptr;
  UiImage* progress_ = nullptr;
  Button* skip_ = nullptr;
  Button* close_ = nullptr;
  double start_;
  float seconds_;
  int shownSeconds_ = -1;
  std::optional<ShowResult> result_;
};

}  // namespace engine
