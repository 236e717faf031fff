#pragma once

#include <string>

namespace engine {

// How a showing of a video ended, with the ad service's own values.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// "Failed", "Skipped", "Finished"; any other value as its number.
inline std::string ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  return std::to_string(static_cast<int>(result));
}

}  // namespace engine
