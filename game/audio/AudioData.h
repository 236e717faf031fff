#pragma once

#include <cstdint>

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class AudioSO;

// One playing sound effect: its definition, the pooled source playing it, and whether the
// looping second clip has started. The ticket tells this play apart from later plays on the same
// source, which the pool hands out again once it is at its bound.
struct AudioData {
  AudioData(const AudioSO* audioSO, engine::AudioSource* audioSource)
      : audioSO(audioSO), audioSource(audioSource) {}

  const AudioSO* audioSO;
  engine::AudioSource* audioSource;
  bool isPlayingSecondHalf = false;
  std::uint64_t ticket = 0;
};

}  // namespace game
