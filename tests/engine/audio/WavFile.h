/*
 * Builds small WAV files for the audio tests. WavBytes puts a RIFF header, a "fmt " chunk, an
 * optional extra chunk and the samples together in memory, using PutU16 and PutU32 for the
 * numbers, and fills in the overall size last; WriteWav stores the result. The parameters can also
 * describe a file whose data chunk claims another size than it has.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// Tests fill this with designated initializers, which must follow the order of declaration, so
// moving a field breaks them.
struct WavParams {
  int frequency = 8000;
  int channels = 1;
  int bitsPerSample = 16;
  int frames = 4000;
  bool isFloat = false;
  std::string extraChunk = {};  // a chunk written between "fmt " and "data", e.g. an odd-sized LIST
  int declaredFrames = -1;      // what the data chunk claims, when it lies (a file cut short)
};

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 becomes 34 12.
inline void PutU16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}

inline void PutU32(std::string& out, std::uint32_t v) {
  PutU16(out, v & 0xffff);
  PutU16(out, v >> 16);
}

// The bytes of a WAV file holding a quiet 440 Hz tone.
inline std::string WavBytes(const WavParams& params) {
  const int bytesPerSample = params.bitsPerSample / 8;
  const int blockAlign = params.channels * bytesPerSample;
  std::string data;
  for (int f = 0; f < params.frames; ++f) {
    const double s = 0.2 * std::sin(2.0 * 3.14159265358979 * 440.0 * f / params.frequency);
    for (int c = 0; c < params.channels; ++c) {
      if (params.isFloat) {
        const float v = static_cast<float>(s);
        std::uint32_t bits = 0;
        // Copies the float's bit pattern; a cast would convert the value instead.
        std::memcpy(&bits, &v, sizeof bits);
        PutU32(data, bits);
      } else if (bytesPerSample == 1) {
        // 8-bit samples are unsigned with silence at 128, so this tone stays between 102 and 153.
        data += static_cast<char>(static_cast<int>(128 + s * 127));
      } else {
        // Going through int16_t keeps the two's complement bits of negative samples: -6553 is
        // stored as 0xE667.
        PutU16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)));
      }
    }
  }
  const int declared = params.declaredFrames >= 0 ? params.declaredFrames : params.frames;
  std::string out = "RIFF";
  PutU32(out, 0);  // patched below
  out += "WAVE";
  out += "fmt ";
  PutU32(out, 16);
  // The format tag: 3 is IEEE float, 1 is integer PCM.
  PutU16(out, params.isFloat ? 3 : 1);
  PutU16(out, static_cast<std::uint32_t>(params.channels));
  PutU32(out, static_cast<std::uint32_t>(params.frequency));
  // Bytes per second: 44100 Hz with 4-byte frames gives 176400.
  PutU32(out, static_cast<std::uint32_t>(params.frequency * blockAlign));
  PutU16(out, static_cast<std::uint32_t>(blockAlign));
  PutU16(out, static_cast<std::uint32_t>(params.bitsPerSample));
  if (!params.extraChunk.empty()) {
    out += "LIST";
    PutU32(out, static_cast<std::uint32_t>(params.extraChunk.size()));
    out += params.extraChunk;
    // RIFF chunks start at even offsets. The padding byte is not part of the chunk's size:
    // "INFOabc" is written with size 7 and takes 8 bytes.
    if (params.extraChunk.size() % 2 == 1) {
      out += '\0';
    }
  }
  out += "data";
  PutU32(out, static_cast<std::uint32_t>(declared * blockAlign));
  out += data;
  // The RIFF size leaves out the tag and the size field itself.
  const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) {
    out[4 + i] = static_cast<char>((riffSize >> (8 * i)) & 0xff);
  }
  return out;
}

inline void WriteWav(const std::filesystem::path& file, const WavParams& params) {
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  std::ofstream(file, std::ios::binary) << WavBytes(params);
}

}  // namespace testing_support
