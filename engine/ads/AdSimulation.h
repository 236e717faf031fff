#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the simulated ad service does with a request:
//   Ready  a video is ready; a showing ends Finished
//   Never  no video is ever ready
//   Fail   a video is ready, but its showing fails
//   Skip   a video is ready; a showing ends Skipped
enum class AdOutcome { Ready, Never, Fail, Skip };

// "ready", "never", "fail", "skip"; nothing for any other text.
inline std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
  if (text == "ready") {
    return AdOutcome::Ready;
  }
  if (text == "never") {
    return AdOutcome::Never;
  }
  if (text == "fail") {
    return AdOutcome::Fail;
  }
  if (text == "skip") {
    return AdOutcome::Skip;
  }
  return std::nullopt;
}

inline const char* AdOutcomeName(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Ready:
      return "ready";
    case AdOutcome::Never:
      return "never";
    case AdOutcome::Fail:
      return "fail";
    case AdOutcome::Skip:
      return "skip";
  }
  return "ready";
}

// How the simulated ad service behaves (the launch options set it).
struct AdSimulation {
  AdOutcome outcome = AdOutcome::Ready;
  // Without the overlay: seconds of game time a video plays before its result.
  float delaySeconds = 0.5f;
  // In a window: ready videos play as a full-screen overlay and the player ends them, with the
  // skip button or, once the countdown ran out, the close button.
  bool overlay = false;
  float overlaySeconds = 5.0f;
  bool supported = true;
  // The placement IsReady() asks about, as the service's side is set up for the game.
  std::string defaultPlacement = "rewardedVideo";
};

}  // namespace engine
