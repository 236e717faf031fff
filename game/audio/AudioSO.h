#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/DataAsset.h"

namespace game {

// One sound of the game: a clip played once, then, for a two-part effect, a second clip that
// loops until the sound is stopped. Volumes are 0 to 1, scaled by the player's music or effects
// volume when played. Loaded from assets/data/sounds.json (see SoundLoader).
class AudioSO : public engine::DataAsset {
 public:
  // The clip played first; for music, the track.
  engine::AudioClip* audioClip = nullptr;
  float volume = 1.0f;
  // Loops once audioClip has played through; none for a one-shot.
  engine::AudioClip* secondHalfLoopingClip = nullptr;
  float secondHalfLoopingClipVolume = 1.0f;

  bool HasSecondHalfLoopingClip() const { return secondHalfLoopingClip != nullptr; }
};

}  // namespace game
