#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

AudioSource::~AudioSource() {
  if (system_ != nullptr) {
    system_->Untrack(*this);
  }
}

double AudioSource::Now() const {
  return static_cast<double>(time().time());
}

void AudioSource::SetClip(AudioClip* clip) {
  if (clip != clip_) {
    Stop();
    clip_ = clip;
  }
}

void AudioSource::SetVolume(float volume) {
  // NaN compares false both ways: it becomes silence rather than spreading into the mixer.
  volume_ = volume >= 1.0f ? 1.0f : (volume > 0.0f ? volume : 0.0f);
  if (system_ != nullptr) {
    system_->ApplyVolume(*this);
  }
}

void AudioSource::Play() {
  if (!enabled() || !gameObject().activeInHierarchy()) {
    Log::Warning("Cannot play the inactive audio source " + gameObject().name());
    return;
  }
  if (clip_ == nullptr) {
    Log::Warning("Audio source " + gameObject().name() + " has no clip to play");
    return;
  }
  Stop();
  playing_ = true;
  playingLoop_ = loop_;
  endTime_ = Now() + static_cast<double>(clip_->length());
  if (AudioSystem* system = engine().Find<AudioSystem>()) {
    system->Track(*this);
  }
}

void AudioSource::Stop() {
  playing_ = false;
  if (system_ != nullptr) {
    system_->Untrack(*this);
  }
}

bool AudioSource::isPlaying() const {
  // Compared like a timed routine's wait, so that a routine waiting for the clip's length wakes
  // on the same frame as the source stops.
  return playing_ && (playingLoop_ || Now() < endTime_);
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
