#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;
class Renderer;

// Drives the frame loop on a platform: pumps its events, ticks the engine, presents the frame.
// Open() makes the drawing target and hands it to the engine as its Renderer service (and the
// backend itself as its Backend service); the engine must outlive the backend.
class Backend {
 public:
  virtual ~Backend() = default;
  // False, with a log line, when the platform cannot be prepared.
  virtual bool Open(Engine& engine) = 0;
  // Runs frames until the engine is asked to quit or, when maxFrames > 0, that many ran.
  // Opens the backend first if that was not done.
  virtual void Run(Engine& engine, int maxFrames) = 0;
  // The frame being made is written to a PNG file at path before it is presented; the outcome
  // is logged ("Screenshot saved: " and the path, or an error) and handed to done, if given,
  // right after that frame. A later request before then replaces this one (done is not called).
  void RequestScreenshot(std::string path, std::function<void(bool saved)> done = {});
  // The drawing target; null before Open.
  virtual Renderer* renderer() = 0;

 protected:
  // After the engine's frame: saves the requested screenshot, if any, with save, and reports.
  void SaveRequestedScreenshot(const std::function<bool(const std::string& path)>& save);

 private:
  std::string pendingScreenshot_;
  std::function<void(bool saved)> screenshotDone_;
};

}  // namespace engine
