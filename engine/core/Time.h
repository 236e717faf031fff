#pragma once

namespace engine {

// Game time as the frame loop keeps it. Kept in double, handed out as 32-bit float seconds.
class Time {
 public:
  static constexpr float FIXED_DELTA_TIME = 0.02f;

  float time() const { return static_cast<float>(time_); }
  float deltaTime() const { return deltaTime_; }
  float fixedDeltaTime() const { return FIXED_DELTA_TIME; }
  int frameCount() const { return frameCount_; }

  void BeginFrame(float frameTime) {
    deltaTime_ = frameTime;
    time_ += static_cast<double>(frameTime);
    ++frameCount_;
  }

 private:
  double time_ = 0.0;
  float deltaTime_ = 0.0f;
  int frameCount_ = 0;
};

}  // namespace engine
