/*
 * Plays music on one fixed source and effects on pooled sources, with a routine for each effect
 * that waits out its first clip. PlaySfx takes a source, records the play under the instance id of
 * the source's object and starts DoPlaySfx, which later either returns the source or switches it
 * to the looping clip. Looping plays are also entered by definition name, which is how StopSfx
 * finds them. The pool may hand out a source whose play has not ended, so each play gets its own
 * ticket, and the routine checks it after the wait.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioSO.h"
#include "game/core/DynamicPoolSO.h"
#include "game/data/PlayerPrefSO.h"

namespace game {

void AudioManager::Init() {
  if (dynamicPoolSO == nullptr || !sfxAudioSourcePrefab) {
    engine::Log::Warning("Audio manager has no pool store or effect source template: " +
                         gameObject().name() + " plays no sound effects");
  }
  if (bgmAudioSource == nullptr) {
    engine::Log::Warning("Audio manager has no music source: " + gameObject().name() +
                         " plays no music");
  }
  if (playerPrefSO == nullptr) {
    engine::Log::Warning("Audio manager has no preference store: " + gameObject().name() +
                         " plays at full volume");
  }
  UpdateBgmVolume();
  UpdateSfxVolume();
}

float AudioManager::SfxVolume() const {
  return playerPrefSO != nullptr ? playerPrefSO->SfxVolume() : 1.0f;
}

float AudioManager::BgmVolume() const {
  return playerPrefSO != nullptr ? playerPrefSO->BgmVolume() : 1.0f;
}

void AudioManager::UpdateBgmVolume() {
  if (currentBgm_ != nullptr && bgmAudioSource != nullptr) {
    bgmAudioSource->SetVolume(currentBgm_->volume * BgmVolume());
  }
}

void AudioManager::UpdateSfxVolume() {
  const float sfxVolume = SfxVolume();
  for (auto& [id, data] : sfxAudioDatas_) {
    // The two clips have separate volumes, and the record tells which one the source is on. A loop
    // volume of 0.8 with the player's volume at 0.5 sets the source to 0.4.
    const float own =
        data.isPlayingSecondHalf ? data.audioSO->secondHalfLoopingClipVolume : data.audioSO->volume;
    data.audioSource->SetVolume(own * sfxVolume);
  }
}

void AudioManager::PlayBgm(const AudioSO* audioSO) {
  if (audioSO == nullptr || audioSO->audioClip == nullptr) {
    engine::Log::Warning("PlayBgm without a sound or its clip");
    return;
  }
  if (bgmAudioSource == nullptr) {
    engine::Log::Warning("PlayBgm without a music source: " + audioSO->name());
    return;
  }
  // Both tests are needed: the same track is started again if its source has stopped.
  if (bgmAudioSource->isPlaying() && currentBgm_ == audioSO) {
    return;
  }
  // Set before UpdateBgmVolume, which takes the track's own volume from currentBgm_.
  currentBgm_ = audioSO;
  bgmAudioSource->SetClip(audioSO->audioClip);
  UpdateBgmVolume();
  bgmAudioSource->Play();
}

void AudioManager::PlaySfx(const AudioSO* audioSO) {
  if (audioSO == nullptr || audioSO->audioClip == nullptr) {
    engine::Log::Warning("PlaySfx without a sound or its clip");
    return;
  }
  if (dynamicPoolSO == nullptr) {
    engine::Log::Warning("PlaySfx without a pool store: " + audioSO->name());
    return;
  }
  if (!isActiveAndEnabled()) {
    // Its routines could not run: the source would never go back to the pool.
    engine::Log::Warning("Audio manager is inactive, sound not played: " + audioSO->name());
    return;
  }
  const bool looping = audioSO->HasSecondHalfLoopingClip();
  // A second play of a looping definition would leave the first one looping out of StopSfx's
  // reach, for ever: the new play takes its place.
  if (looping && loopAudioSources_.contains(audioSO->name())) {
    // Done before a source is requested, so the stopped loop has already given its source back.
    StopLoop(audioSO->name());
  }
  engine::AudioSource* source =
      dynamicPoolSO->GetObjectFromPool(sfxAudioSourcePrefab, &transform(), SFX_POOL_LIMIT);
  if (source == nullptr) {
    return;
  }
  const int id = source->gameObject().GetInstanceID();
  // A record still under this id means the source was taken from a play that had not ended. It is
  // dealt with before insert_or_assign overwrites it.
  if (const auto old = sfxAudioDatas_.find(id); old != sfxAudioDatas_.end()) {
    Supersede(old->second);
  }
  AudioData data(audioSO, source);
  // Counts up before use, so the first ticket is 1 and no play keeps the 0 that a new AudioData
  // starts with.
  data.ticket = ++lastTicket_;
  sfxAudioDatas_.insert_or_assign(id, data);
  const engine::RoutineHandle routine = StartRoutine(DoPlaySfx(source, audioSO, data.ticket));
  if (looping) {
    loopAudioSources_[audioSO->name()] = source;
    loopCoroutines_[audioSO->name()] = routine;
  }
}

engine::Routine AudioManager::DoPlaySfx(engine::AudioSource* source, const AudioSO* audioSO,
                                        std::uint64_t ticket) {
  source->SetClip(audioSO->audioClip);
  // A source used before may still have looping switched on from a second clip.
  source->SetLoop(false);
  source->SetVolume(audioSO->volume * SfxVolume());
  source->Play();
  co_await engine::WaitForSeconds{audioSO->audioClip->length()};

  // Looked up only now, because the record may have been erased or replaced during the wait. The
  // pointer then holds to the end, as the routine does not wait again.
  AudioData* play = FindPlay(*source, ticket);
  if (play == nullptr) {
    // The source went on to another sound; it is not ours to stop or return.
    co_return;
  }
  if (!audioSO->HasSecondHalfLoopingClip()) {
    // The record goes before the source does, so the next play on this source finds nothing to
    // supersede.
    sfxAudioDatas_.erase(source->gameObject().GetInstanceID());
    ReturnToPool(*source);
    co_return;
  }
  source->SetClip(audioSO->secondHalfLoopingClip);
  source->SetLoop(true);
  source->SetVolume(audioSO->secondHalfLoopingClipVolume * SfxVolume());
  source->Play();
  // From here UpdateSfxVolume uses the loop's own volume. The routine ends, but the record and the
  // entries by name stay until StopLoop or Supersede removes them.
  play->isPlayingSecondHalf = true;
}

// If play 7 had the source and play 9 took it over, asking for ticket 7 finds the record of play 9
// and gives null.
AudioData* AudioManager::FindPlay(const engine::AudioSource& source, std::uint64_t ticket) {
  const auto it = sfxAudioDatas_.find(source.gameObject().GetInstanceID());
  return it != sfxAudioDatas_.end() && it->second.ticket == ticket ? &it->second : nullptr;
}

void AudioManager::StopSfx(const AudioSO* audioSO) {
  if (audioSO == nullptr) {
    engine::Log::Warning("StopSfx without a sound");
    return;
  }
  engine::Log::Info(audioSO->name());
  // One-shots are never entered by name, so for them this finds nothing and they play out.
  StopLoop(audioSO->name());
}

void AudioManager::StopLoop(const std::string& name) {
  // The routine goes first: a sound still in its first clip then never starts its loop.
  if (const auto routine = loopCoroutines_.find(name); routine != loopCoroutines_.end()) {
    StopRoutine(routine->second);
    loopCoroutines_.erase(routine);
  }
  const auto it = loopAudioSources_.find(name);
  if (it == loopAudioSources_.end()) {
    return;
  }
  engine::Log::Info("DOWN");
  // Copied out first, since erasing the entry invalidates the iterator.
  engine::AudioSource* source = it->second;
  loopAudioSources_.erase(it);
  source->Stop();
  sfxAudioDatas_.erase(source->gameObject().GetInstanceID());
  ReturnToPool(*source);
}

void AudioManager::ReturnToPool(engine::AudioSource& source) {
  if (dynamicPoolSO != nullptr) {
    dynamicPoolSO->ReturnObjectToPool(&source);
  } else {
    source.Stop();
  }
}

// Leaves the old record itself in the map, for PlaySfx to overwrite.
void AudioManager::Supersede(const AudioData& old) {
  // Its routine, if still waiting, finds another ticket on the source and lets it be; a looping
  // play must also leave StopSfx's reach, or stopping it would silence the new sound.
  if (!old.audioSO->HasSecondHalfLoopingClip()) {
    return;
  }
  const std::string& name = old.audioSO->name();
  const auto it = loopAudioSources_.find(name);
  // Entries under the same name that belong to another source are left alone.
  if (it != loopAudioSources_.end() && it->second == old.audioSource) {
    loopAudioSources_.erase(it);
    if (const auto routine = loopCoroutines_.find(name); routine != loopCoroutines_.end()) {
      StopRoutine(routine->second);
      loopCoroutines_.erase(routine);
    }
  }
}

}  // namespace game
