#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/AssetRegistry.h"
#include "protocol/DataLoadResult.h"

namespace engine {
class AudioSystem;
}  // namespace engine

namespace game {

// Loads the sound definitions (assets/data/sounds.json):
//   { "sounds": [ { "name": "charge", "audio_clip": "charge_rise.wav", "volume": 0.8,
//                   "second_half_looping_clip": "charge_loop.wav",
//                   "second_half_looping_clip_volume": 0.6 } ] }
// Clip names are plain file names in soundDir; volumes are 0 to 1 and default to 1. Each file is
// loaded once through the audio system as the clip asset "sounds/<file>", shared by the
// definitions that name it. A valid document whose files all load becomes one AudioSO per sound
// in the registry, named after its "name"; a document with any error creates no AudioSO (clips
// loaded before a file failed stay loaded). Errors and warnings name the file and the field and
// are also logged.
class SoundLoader {
 public:
  static protocol::DataLoadResult Load(std::string_view text, std::string_view file,
                                       const std::filesystem::path& soundDir,
                                       engine::AudioSystem& audio, engine::AssetRegistry& assets);
  // Reads the file, naming errors after its file name.
  static protocol::DataLoadResult LoadFile(const std::filesystem::path& path,
                                           const std::filesystem::path& soundDir,
                                           engine::AudioSystem& audio,
                                           engine::AssetRegistry& assets);
};

}  // namespace game
