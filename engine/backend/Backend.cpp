/*
 * Holds at most one screenshot request until the platform's frame loop saves it.
 */
#include "engine/backend/Backend.h"

#include <utility>

namespace engine {

void Backend::RequestScreenshot(std::string path, std::function<void(bool saved)> done) {
  pendingScreenshot_ = std::move(path);
  screenshotDone_ = std::move(done);
}

void Backend::SaveRequestedScreenshot(const std::function<bool(const std::string& path)>& save) {
  if (pendingScreenshot_.empty()) {
    return;
  }
  // Both are taken out before save and done run, so a request made inside done survives for a
  // later frame.
  const std::string path = std::exchange(pendingScreenshot_, {});
  const std::function<void(bool)> done = std::exchange(screenshotDone_, {});
  const bool saved = save(path);
  if (done) {
    done(saved);
  }
}

}  // namespace engine
