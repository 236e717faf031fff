#pragma once

namespace engine {

class Engine;

// Drives the frame loop on a platform: pumps its events, ticks the engine, presents the frame.
class Backend {
 public:
  virtual ~Backend() = default;
  // Runs frames until the engine is asked to quit or, when maxFrames > 0, that many ran.
  virtual void Run(Engine& engine, int maxFrames) = 0;
};

}  // namespace engine
