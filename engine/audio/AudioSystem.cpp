/*
 * Tracks the playing sources and, once a device is open, gives them SDL_mixer channels.
 * AudioSource::Play enters through Track, which lists the source and starts a channel if its clip
 * has samples; Stop leaves through Untrack. BeginFrame ends sources by game time, not by asking
 * the mixer whether a channel has finished. A source's channel number and its entry in the owner
 * table mirror each other, so StartChannel and FreeChannel change them together.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A clip's sound in the device's own format, freed with the clip.
struct AudioClip::Samples {
  // Takes over the chunk. Copying is deleted because two owners would free it twice.
  explicit Samples(Mix_Chunk* loaded) : chunk(loaded) {}
  ~Samples() { Mix_FreeChunk(chunk); }
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;

  Mix_Chunk* chunk;
};

namespace {

// Without a window nobody else shuts SDL down; its per-thread error texts would stay behind.
void ReleaseSdlIfUnused() {
  // A zero mask means that no subsystem is running. While a window still holds the video
  // subsystem, SDL stays up.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

// Maps 0..1 to the mixer's 0..128, rounding to the nearest step: 0.3 gives 38.4 and so 38.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(volume * static_cast<float>(MIX_MAX_VOLUME)));
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
  engine_.Provide<AudioSystem>(this);
  engine_.AddSystem(*this);
}

AudioSystem::~AudioSystem() {
  // Sources that outlive the system keep their play state in game time, unheard.
  for (AudioSource* source : playing_) {
    // Untrack is not used here because it would erase from the list being walked. Channels are
    // freed while the device is still open, and the back pointer is cleared so that a source
    // destroyed later does not call into a dead system.
    FreeChannel(*source);
    source->system_ = nullptr;
  }
  playing_.clear();
  musicSource_ = nullptr;
  CloseDevice();
  engine_.RemoveSystem(*this);
  // Withdrawn only if it is still this one, so that a replacement service stays in place.
  if (engine_.Find<AudioSystem>() == this) {
    engine_.Provide<AudioSystem>(nullptr);
  }
}

bool AudioSystem::OpenDevice() {
  if (mode_ == Mode::Device) {
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound device, the game plays silently: ") + SDL_GetError());
    return false;
  }
  // Ogg Vorbis decoding is loaded on demand by SDL_mixer; without it only WAV loads.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    // Not fatal: the device is opened anyway.
    Log::Warning(std::string("Ogg Vorbis sounds cannot be decoded: ") + Mix_GetError());
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("No sound device, the game plays silently: ") + Mix_GetError());
    // Undoes the steps so far in reverse order, leaving the null mode as it was before the call.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ReleaseSdlIfUnused();
    return false;
  }
  const int allocated = Mix_AllocateChannels(CHANNEL_COUNT);
  // Channels we do not hand out ourselves are never the music channel.
  Mix_ReserveChannels(MUSIC_CHANNEL + 1);
  // Sized by the count the mixer granted, which may be lower than asked, so that each index is a
  // real channel.
  channelOwners_.assign(static_cast<std::size_t>(allocated), nullptr);
  mode_ = Mode::Device;
  // Sources that started in the null mode are heard from their next Play.
  return true;
}

void AudioSystem::CloseDevice() {
  if (mode_ != Mode::Device) {
    return;
  }
  // -1 stops every channel before the device under them closes.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ReleaseSdlIfUnused();
  channelOwners_.clear();
  mode_ = Mode::Null;
}

int AudioSystem::mixerChannels() const {
  // -1 asks for the current count without changing it.
  return mode_ == Mode::Device ? Mix_AllocateChannels(-1) : 0;
}

AudioClip* AudioSystem::LoadClip(std::string name, const std::filesystem::path& file) {
  // Without a device only the length is read; the clip is created with no samples.
  if (mode_ == Mode::Null) {
    std::string error;
    const std::optional<AudioFileInfo> info = AudioFileInfo::Read(file, error);
    if (!info) {
      Log::Error("Unable to load audio clip " + file.string() + ": " + error);
      return nullptr;
    }
    return &engine_.assets().Create<AudioClip>(std::move(name), static_cast<float>(info->length));
  }
  std::error_code ec;
  // Checked first so that a directory or a missing file gets a plain reason in the log. The
  // overloads taking an error code do not throw.
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Error("Unable to load audio clip " + file.string() +
               (std::filesystem::exists(file, ec) ? ": not a regular file" : ": no such file"));
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
  if (stream == nullptr) {
    Log::Error("Unable to load audio clip " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  // We close the stream ourselves: SDL_mixer 2.6 leaks it on some malformed files.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
  SDL_RWclose(stream);
  if (chunk == nullptr) {
    Log::Error("Unable to load audio clip " + file.string() + ": " + Mix_GetError());
    return nullptr;
  }
  // From here the chunk has an owner that frees it on any way out.
  auto samples = std::make_shared<AudioClip::Samples>(chunk);
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The mixer converted the sound to the device's format while loading, so the length must be
  // worked out from the device's rate, not the file's. At 44100 Hz, 2 channels and 16 bits that is
  // 176400 bytes per second, and 352800 bytes last 2 s.
  Mix_QuerySpec(&frequency, &format, &channels);
  const double bytesPerSecond =
      static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  const double length = bytesPerSecond > 0.0 ? chunk->alen / bytesPerSecond : 0.0;
  return &engine_.assets().Create<AudioClip>(std::move(name), static_cast<float>(length),
                                             std::move(samples));
}

void AudioSystem::BeginFrame(Engine& /*engine*/) {
  // Gathered first: ending a source edits the list. The scratch list keeps its room, so a frame
  // allocates nothing.
  ended_.clear();
  for (AudioSource* source : playing_) {
    if (!source->isPlaying()) {
      ended_.push_back(source);
    }
  }
  for (AudioSource* source : ended_) {
    // The flag is still set when a one-shot runs out of time, as only the clock has passed its
    // end. Untrack then cuts whatever the mixer has left to play.
    source->playing_ = false;
    Untrack(*source);
  }
}

// Play calls Stop first, so the source is not yet in the list; nothing here guards against adding
// it twice.
void AudioSystem::Track(AudioSource& source) {
  if (source.music_) {
    if (musicSource_ != nullptr && musicSource_ != &source) {
      // Must come before the assignment below: stopping the old source runs Untrack, which frees
      // the music channel and sets musicSource_ to null.
      musicSource_->Stop();
    }
    musicSource_ = &source;
  }
  source.system_ = this;
  playing_.push_back(&source);
  if (mode_ == Mode::Device && source.clip_ != nullptr && source.clip_->hasSamples()) {
    StartChannel(source);
  }
}

void AudioSystem::Untrack(AudioSource& source) {
  FreeChannel(source);
  std::erase(playing_, &source);
  // Compares the pointer, not the music flag, because SetMusic may have changed the flag since
  // Play.
  if (musicSource_ == &source) {
    musicSource_ = nullptr;
  }
  source.system_ = nullptr;
}

void AudioSystem::StartChannel(AudioSource& source) {
  int channel = -1;
  if (source.music_) {
    channel = MUSIC_CHANNEL;
  } else {
    // Effects take the lowest free channel above the music channel. If there is none, the source
    // stays listed and runs out its time unheard.
    for (std::size_t i = MUSIC_CHANNEL + 1; i < channelOwners_.size(); ++i) {
      if (channelOwners_[i] == nullptr) {
        channel = static_cast<int>(i);
        break;
      }
    }
  }
  if (channel < 0) {
    if (!warnedChannelsFull_) {
      Log::Warning("All " + std::to_string(channelOwners_.size() - 1) +
                   " sound channels are busy; " + source.gameObject().name() + " plays silently");
      // Warns once, until FreeChannel gives a channel back and rearms it.
      warnedChannelsFull_ = true;
    }
    return;
  }
  // A channel keeps the volume of its last user, so it is set before the sound starts.
  Mix_Volume(channel, MixerVolume(source.volume_));
  // The last argument counts repeats: -1 loops without end, 0 plays once. On failure no owner is
  // recorded and the channel stays free.
  if (Mix_PlayChannel(channel, source.clip_->samples()->chunk, source.playingLoop_ ? -1 : 0) < 0) {
    Log::Warning("Unable to play audio clip " + source.clip_->name() + ": " + Mix_GetError());
    return;
  }
  channelOwners_[static_cast<std::size_t>(channel)] = &source;
  source.channel_ = channel;
}

void AudioSystem::FreeChannel(AudioSource& source) {
  // A source that is silent or already freed has channel -1, so repeated calls do nothing.
  if (source.channel_ < 0) {
    return;
  }
  Mix_HaltChannel(source.channel_);
  channelOwners_[static_cast<std::size_t>(source.channel_)] = nullptr;
  source.channel_ = -1;
  warnedChannelsFull_ = false;
}

void AudioSystem::ApplyVolume(AudioSource& source) {
  // Without a channel nothing is lost: the source keeps its volume and StartChannel reads it.
  if (source.channel_ >= 0) {
    Mix_Volume(source.channel_, MixerVolume(source.volume_));
  }
}

}  // namespace engine
