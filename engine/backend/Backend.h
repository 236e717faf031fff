#pragma once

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
  // The next frame drawn is written to a PNG file at path before it is presented; the outcome
  // is logged ("Screenshot saved: " and the path, or an error).
  virtual void RequestScreenshot(std::string path) = 0;
  // The drawing target; null before Open.
  virtual Renderer* renderer() = 0;
};

}  // namespace engine
