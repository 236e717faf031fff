#pragma once

#include <memory>

#include "engine/core/DataAsset.h"

namespace engine {

// A sound loaded from a file (see AudioSystem::LoadClip), or made with only a length for the
// null audio mode and for tests. Lives as a data asset for the whole process.
class AudioClip : public DataAsset {
 public:
  // The decoded sound when a sound device is open; opaque outside the audio system.
  struct Samples;

  explicit AudioClip(float length, std::shared_ptr<Samples> samples = nullptr);

  // Seconds the clip plays for, never negative.
  float length() const { return length_; }
  // False in the null audio mode: the clip plays silently, for exactly its length.
  bool hasSamples() const { return samples_ != nullptr; }
  Samples* samples() const { return samples_.get(); }

 private:
  float length_;
  std::shared_ptr<Samples> samples_;
};

}  // namespace engine
