#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ads/ShowResult.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Button;
class Scene;
class Transform;
class UiImage;
class UiText;

// The simulated video on screen: a canvas above every other one that covers the screen (and
// takes every touch), a countdown with a progress bar, "AdSkipButton" while it counts down and
// "AdCloseButton" once it ran out. A button press only records the result; the service reads
// it at the end of the frame. The objects go away with the overlay. A game may draw the screen
// in its own style and words (Look); the overlay drives whatever parts the look built.
class AdOverlay {
 public:
  static constexpr int SORTING_ORDER = 32000;

  // What the overlay drives: the countdown's label, a filled image that fills as the video
  // plays, the skip button and the close button (shown once the countdown ran out).
  struct Parts {
    UiText* countdown = nullptr;
    UiImage* progress = nullptr;
    Button* skip = nullptr;
    Button* close = nullptr;
  };
  struct Look {
    // Builds the screen under the overlay's canvas, above its touch-taking backdrop.
    std::function<Parts(Transform& canvas)> build;
    // The countdown's text for the whole seconds left; 0 once the reward is earned.
    std::function<std::string(int secondsLeft)> countdownText;
  };

  AdOverlay(Scene& scene, double now, float seconds, const Look& look = {});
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
  // The plain look: a dark video area, a progress bar and two text buttons.
  static Parts DefaultParts(Transform& canvas);
  static std::string DefaultCountdownText(int secondsLeft);

  Scene& scene_;
  GameObject* root_ = nullptr;
  Lifetime::Token life_;
  UiText* countdown_ = nullptr;
  UiImage* progress_ = nullptr;
  Button* skip_ = nullptr;
  Button* close_ = nullptr;
  std::function<std::string(int)> countdownText_;
  double start_;
  float seconds_;
  int shownSeconds_ = -1;
  std::optional<ShowResult> result_;
};

}  // namespace engine
