#pragma once

#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

// Plays one clip at a time. Play state is kept in game time, with or without a sound device:
// a one-shot stops being playing once its clip's length of game time has passed; a looping
// source plays until stopped. Going inactive stops it.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  AudioClip* clip() const { return clip_; }
  // Giving a different clip stops the source.
  void SetClip(AudioClip* clip);

  float volume() const { return volume_; }
  // Clamped to 0..1; applies at once to a playing sound.
  void SetVolume(float volume);

  bool loop() const { return loop_; }
  // Read by Play: it applies from the next Play on.
  void SetLoop(bool loop) { loop_ = loop; }

  bool music() const { return music_; }
  // A music source plays on the mixer's own music channel, which effects never take; one music
  // source plays at a time, so starting another stops this one. Read by Play, like loop.
  void SetMusic(bool music) { music_ = music; }

  // Plays the clip from its start (again, if it was playing). Without a clip, or while the
  // source is inactive, it logs a warning and does nothing.
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;

  double Now() const;

  AudioClip* clip_ = nullptr;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool music_ = false;

  bool playing_ = false;
  bool playingLoop_ = false;
  double endTime_ = 0.0;
  // Set by the audio system while it tracks this source.
  AudioSystem* system_ = nullptr;
  int channel_ = -1;
};

}  // namespace engine
