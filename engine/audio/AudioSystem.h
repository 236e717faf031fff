#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"

namespace engine {

class AudioClip;
class AudioSource;
class Engine;

// The engine's sound: loads clips and mixes the playing sources. It starts in the null mode
// (no device: clips know their length, sources keep play state in game time, nothing is heard)
// and OpenDevice switches to a real device through SDL_mixer with CHANNEL_COUNT channels, one
// of them kept for music. Registers itself with the engine, which must outlive it, as its audio
// service (Engine::Find<AudioSystem>) and as a system; each frame it ends the sources whose
// clip has played out.
class AudioSystem : public EngineSystem {
 public:
  static constexpr int CHANNEL_COUNT = 128;
  static constexpr int MUSIC_CHANNEL = 0;

  enum class Mode { Null, Device };

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Opens the default sound device (SDL_AUDIODRIVER picks the driver). False, with a log line,
  // when there is none: the system stays in the null mode. Open it before loading clips: a clip
  // loaded in the null mode stays silent.
  bool OpenDevice();
  Mode mode() const { return mode_; }
  // Mixer channels allocated: CHANNEL_COUNT with a device, 0 in the null mode.
  int mixerChannels() const;

  // Loads a WAV or Ogg Vorbis file as a clip asset named `name` in the engine's asset registry.
  // Null, with an error log line naming the file and the reason, when it cannot be read.
  AudioClip* LoadClip(std::string name, const std::filesystem::path& file);

  // Sources playing now.
  std::size_t playingCount() const { return playing_.size(); }

  SystemOrder order() const override { return SystemOrder::Audio; }
  void BeginFrame(Engine& engine) override;

 private:
  friend class AudioSource;

  void Track(AudioSource& source);
  void Untrack(AudioSource& source);
  void ApplyVolume(AudioSource& source);
  void StartChannel(AudioSource& source);
  void FreeChannel(AudioSource& source);
  void CloseDevice();

  Engine& engine_;
  Mode mode_ = Mode::Null;
  std::vector<AudioSource*> playing_;
  // The sources found ended at the start of a frame.
  std::vector<AudioSource*> ended_;
  std::vector<AudioSource*> channelOwners_;  // by mixer channel, with a device
  AudioSource* musicSource_ = nullptr;
  bool warnedChannelsFull_ = false;
};

}  // namespace engine
