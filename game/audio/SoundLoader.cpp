#include "game/audio/SoundLoader.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/AudioSO.h"
#include "protocol/JsonReader.h"

namespace game {
namespace {

// A clip file named by one field of one sound.
struct ClipRef {
  std::string file;
  std::string path;  // the field, for errors: "sounds[2].audio_clip"
};

// One sound as read, before any asset exists for it. The initial values stand for fields left out:
// full volume for both clips and no second clip.
struct ParsedSound {
  std::string name;
  std::optional<ClipRef> audioClip;
  float volume = 1.0f;
  std::optional<ClipRef> secondHalfLoopingClip;
  float secondHalfLoopingClipVolume = 1.0f;
};

class SoundParser {
 public:
  SoundParser(std::string file, const std::filesystem::path& soundDir,
              const engine::AssetRegistry& assets, protocol::DataLoadResult& result)
      : file_(std::move(file)), soundDir_(soundDir), assets_(assets), result_(result) {}

  void ParseDocument(const nlohmann::json& document) {
    protocol::JsonReader root(document, {}, file_, result_);
    if (!root.isObject()) {
      return;
    }
    if (const nlohmann::json* list = root.Array("sounds", true)) {
      if (list->empty()) {
        root.Error(root.PathOf("sounds"), "must list at least one sound");
      }
      for (std::size_t i = 0; i < list->size(); ++i) {
        ParseSound((*list)[i], root.PathOf("sounds", i));
      }
    }
    root.RejectUnknownKeys();
  }

  std::vector<ParsedSound> sounds;

 private:
  void ParseSound(const nlohmann::json& value, std::string path) {
    ParsedSound& sound = sounds.emplace_back();
    protocol::JsonReader reader(value, std::move(path), file_, result_);
    if (!reader.isObject()) {
      return;
    }
    if (reader.Read("name", sound.name, true)) {
      if (sound.name.empty()) {
        reader.Error(reader.PathOf("name"), "must not be empty");
      } else if (!names_.insert(sound.name).second) {
        reader.Error(reader.PathOf("name"),
                     "sound " + protocol::JsonReader::Quote(sound.name) + " is defined twice");
      } else if (assets_.Find<AudioSO>(sound.name) != nullptr) {
        reader.Error(reader.PathOf("name"),
                     "a sound " + protocol::JsonReader::Quote(sound.name) + " is already loaded");
      }
    }
    sound.audioClip = Clip(reader, "audio_clip", true);
    Volume(reader, "volume", sound.volume);
    sound.secondHalfLoopingClip = Clip(reader, "second_half_looping_clip", false);
    if (Volume(reader, "second_half_looping_clip_volume", sound.secondHalfLoopingClipVolume) &&
        !sound.secondHalfLoopingClip) {
      reader.Warning(reader.PathOf("second_half_looping_clip_volume"),
                     "has no effect without second_half_looping_clip");
    }
    reader.RejectUnknownKeys();
  }

  // The clip file named under key, checked to be a plain file name present in the sound folder.
  std::optional<ClipRef> Clip(protocol::JsonReader& reader, std::string_view key, bool required) {
    std::string name;
    if (!reader.Read(key, name, required)) {
      return std::nullopt;
    }
    const std::string path = reader.PathOf(key);
    const std::filesystem::path asPath(name);
    if (name.empty()) {
      reader.Error(path, "must name a sound file");
      return std::nullopt;
    }
    if (asPath.filename() != asPath || name == "." || name == "..") {
      reader.Error(path, protocol::JsonReader::Quote(name) +
                             " must be a plain file name in the sounds folder");
      return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(soundDir_ / asPath, ec)) {
      reader.Error(
          path, "no sound file " + protocol::JsonReader::Quote(name) + " in " + soundDir_.string());
      return std::nullopt;
    }
    return ClipRef{std::move(name), path};
  }

  static bool Volume(protocol::JsonReader& reader, std::string_view key, float& out) {
    float volume = out;
    if (!reader.Read(key, volume)) {
      return false;
    }
    if (volume < 0.0f || volume > 1.0f) {
      reader.Error(reader.PathOf(key), "must be between 0 and 1");
      return false;
    }
    out = volume;
    return true;
  }

  std::string file_;
  const std::filesystem::path& soundDir_;
  const engine::AssetRegistry& assets_;
  protocol::DataLoadResult& result_;
  std::set<std::string> names_;
};

// Loads each file once; null, with an error naming the field, when it does not read as a sound.
class ClipCache {
 public:
  ClipCache(const std::string& file, const std::filesystem::path& soundDir,
            engine::AudioSystem& audio, engine::AssetRegistry& assets,
            protocol::DataLoadResult& result)
      : file_(file), soundDir_(soundDir), audio_(audio), assets_(assets), result_(result) {}

  engine::AudioClip* Get(const std::optional<ClipRef>& ref) {
    if (!ref) {
      return nullptr;
    }
    const auto known = clips_.find(ref->file);
    if (known != clips_.end()) {
      return known->second;
    }
    const std::string assetName = "sounds/" + ref->file;
    engine::AudioClip* clip = assets_.Find<engine::AudioClip>(assetName);
    if (clip == nullptr) {
      clip = audio_.LoadClip(assetName, soundDir_ / ref->file);
    }
    if (clip == nullptr) {
      result_.errors.push_back(file_ + ": " + ref->path + ": " +
                               protocol::JsonReader::Quote(ref->file) +
                               " does not read as a WAV or Ogg Vorbis sound");
    }
    clips_.emplace(ref->file, clip);
    return clip;
  }

 private:
  const std::string& file_;
  const std::filesystem::path& soundDir_;
  engine::AudioSystem& audio_;
  engine::AssetRegistry& assets_;
  protocol::DataLoadResult& result_;
  std::map<std::string, engine::AudioClip*> clips_;
};

// Parses the sounds, then loads their clips and creates the AudioSOs when nothing is wrong.
protocol::JsonReader::DocumentReader ReadSounds(const std::filesystem::path& soundDir,
                                                engine::AudioSystem& audio,
                                                engine::AssetRegistry& assets) {
  return [&soundDir, &audio, &assets](const nlohmann::json& document, const std::string& file,
                                      protocol::DataLoadResult& result) {
    SoundParser parser(file, soundDir, assets, result);
    parser.ParseDocument(document);
    if (!result.ok()) {
      return;
    }
    ClipCache clips(file, soundDir, audio, assets, result);
    struct Loaded {
      engine::AudioClip* audioClip;
      engine::AudioClip* secondHalfLoopingClip;
    };
    std::vector<Loaded> loaded;
    for (const ParsedSound& sound : parser.sounds) {
      loaded.push_back({clips.Get(sound.audioClip), clips.Get(sound.secondHalfLoopingClip)});
    }
    if (!result.ok()) {
      return;
    }
    for (std::size_t i = 0; i < parser.sounds.size(); ++i) {
      const ParsedSound& sound = parser.sounds[i];
      auto& audioSO = assets.Create<AudioSO>(sound.name);
      audioSO.audioClip = loaded[i].audioClip;
      audioSO.volume = sound.volume;
      audioSO.secondHalfLoopingClip = loaded[i].secondHalfLoopingClip;
      audioSO.secondHalfLoopingClipVolume = sound.secondHalfLoopingClipVolume;
    }
  };
}

}  // namespace

protocol::DataLoadResult SoundLoader::Load(std::string_view text, std::string_view file,
                                           const std::filesystem::path& soundDir,
                                           engine::AudioSystem& audio,
                                           engine::AssetRegistry& assets) {
  return protocol::JsonReader::Load(text, file, ReadSounds(soundDir, audio, assets));
}

protocol::DataLoadResult SoundLoader::LoadFile(const std::filesystem::path& path,
                                               const std::filesystem::path& soundDir,
                                               engine::AudioSystem& audio,
                                               engine::AssetRegistry& assets) {
  return protocol::JsonReader::LoadFile(path, ReadSounds(soundDir, audio, assets));
}

}  // namespace game
