#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the header of a sound file says, read without a sound device: enough for the null
// audio mode to know how long each clip plays. Engine-internal.
struct AudioFileInfo {
  double length = 0.0;  // seconds

  // A RIFF WAVE file (PCM, float or any format with a byte rate) or an Ogg Vorbis file,
  // recognised by its contents, not its name. Nothing, with the reason in `error`, otherwise.
  static std::optional<AudioFileInfo> Read(const std::filesystem::path& file, std::string& error);
  static std::optional<AudioFileInfo> Parse(std::string_view bytes, std::string& error);
};

}  // namespace engine
