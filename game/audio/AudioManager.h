#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RoutineHandle.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioData.h"

namespace game {

class AudioSO;
class DynamicPoolSO;
class PlayerPrefSO;

// Plays all sound of the game: one music track on bgmAudioSource, and overlapping effects, each
// on its own source from the pool (at most SFX_POOL_LIMIT; at the bound the oldest playing effect
// gives up its source). A two-part effect plays its first clip once, then loops its second clip
// until StopSfx; at most one play of a looping definition is alive at a time. Volumes are the
// definition's own times the player's music or effects volume. Main thread only; the operations
// answer the scene's channels and never fail loudly: bad calls are logged and ignored.
class AudioManager : public engine::Component {
 public:
  static constexpr int SFX_POOL_LIMIT = 100;

  // Set with the scene, before Init.
  DynamicPoolSO* dynamicPoolSO = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  engine::AudioSource* bgmAudioSource = nullptr;
  // Clones become children of the manager's object.
  engine::TemplateOf<engine::AudioSource> sfxAudioSourcePrefab;

  // Once at start-up, before any sound plays: applies the stored volumes and reports missing
  // references.
  void Init();

  void PlaySfx(const AudioSO* audioSO);
  // Stops the looping play of the definition, in either part. One-shots cannot be stopped.
  void StopSfx(const AudioSO* audioSO);
  // Starting the track that is already playing changes nothing; another one replaces it.
  // Whether music loops is bgmAudioSource's own setting.
  void PlayBgm(const AudioSO* audioSO);

  void UpdateSfxVolume();
  void UpdateBgmVolume();

  const AudioSO* currentBgm() const { return currentBgm_; }
  // Every playing effect, by the instance id of its source's scene object.
  const std::unordered_map<int, AudioData>& sfxAudioDatas() const { return sfxAudioDatas_; }
  // The plays of looping definitions, by definition name.
  const std::unordered_map<std::string, engine::AudioSource*>& loopAudioSources() const {
    return loopAudioSources_;
  }
  const std::unordered_map<std::string, engine::RoutineHandle>& loopCoroutines() const {
    return loopCoroutines_;
  }

 private:
  engine::Routine DoPlaySfx(engine::AudioSource* source, const AudioSO* audioSO,
                            std::uint64_t ticket);
  // The record of the play with this ticket, or null once it ended or its source moved on.
  AudioData* FindPlay(const engine::AudioSource& source, std::uint64_t ticket);
  // Stops and forgets the looping play registered under the name, if any.
  void StopLoop(const std::string& name);
  // A source taken back by the pool while it still played: its old play lets go of it.
  void Supersede(const AudioData& old);
  void ReturnToPool(engine::AudioSource& source);
  float SfxVolume() const;
  float BgmVolume() const;

  const AudioSO* currentBgm_ = nullptr;
  std::unordered_map<int, AudioData> sfxAudioDatas_;
  std::unordered_map<std::string, engine::AudioSource*> loopAudioSources_;
  std::unordered_map<std::string, engine::RoutineHandle> loopCoroutines_;
  std::uint64_t lastTicket_ = 0;
};

}  // namespace game
