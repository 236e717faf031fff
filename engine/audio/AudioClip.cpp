/*
 * Turns a negative, infinite or NaN length into 0 and stores the shared samples.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(float length, std::shared_ptr<Samples> samples)
    : length_(std::isfinite(length) && length > 0.0f ? length : 0.0f),
      samples_(std::move(samples)) {}

}  // namespace engine
