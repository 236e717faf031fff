/*
 * Works out how long a WAV or Ogg Vorbis file plays by reading its container fields, without
 * decoding any sound. Read checks the size, loads the file into memory and passes the bytes to
 * Parse, which picks a parser by the leading signature. The parsers walk the chunks or pages from
 * front to back, test that bytes are there before reading them, and turn the counts they gathered
 * into seconds at the end. A failure returns nothing and sets the error text; a success leaves
 * that text as it was.
 */
#include "engine/audio/AudioFileInfo.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Larger than any sound the game ships; not read into memory.
constexpr std::uintmax_t kMaxFileSize = 512u * 1024u * 1024u;

// Reads little-endian: bytes 44 AC give 0xAC44, which is 44100. The casts go through unsigned char
// because plain char may be signed, and a byte of 0x80 or more would then fill the upper bits with
// ones. There is no range check here, so the caller must know that both bytes exist.
std::uint32_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint32_t U32(std::string_view b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}

std::uint64_t U64(std::string_view b, std::size_t at) {
  // The upper half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return static_cast<std::uint64_t>(U32(b, at)) | static_cast<std::uint64_t>(U32(b, at + 4)) << 32;
}

std::optional<AudioFileInfo> ParseWave(std::string_view b, std::string& error) {
  std::optional<std::uint32_t> format;
  std::uint32_t channels = 0;
  std::uint32_t rate = 0;
  std::uint32_t byteRate = 0;
  std::uint32_t blockAlign = 0;
  std::optional<std::uint32_t> factSamples;
  std::optional<std::uint64_t> dataBytes;
  // Starts after the 12-byte RIFF/WAVE header. Values are only judged after the loop, so the
  // chunks may come in any order, and a repeated chunk overrides the earlier one.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    // Held in 64 bits so that rounding up a size of 0xFFFFFFFF below cannot wrap to zero.
    const std::uint64_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    const std::uint64_t present = b.size() - body;
    if (id == "fmt ") {
      if (size < 16 || present < 16) {
        error = "WAV format chunk too short";
        return std::nullopt;
      }
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = U32(b, body + 4);
      byteRate = U32(b, body + 8);
      blockAlign = U16(b, body + 12);
      if (*format == 0xFFFE && size >= 40 && present >= 40) {
        format = U16(b, body + 24);  // the sub-format of an extensible header
      }
    } else if (id == "fact" && size >= 4 && present >= 4) {
      factSamples = U32(b, body);
    } else if (id == "data") {
      // A file cut short plays what it holds.
      dataBytes = std::min(size, present);
    }
    // Chunks are padded to an even length: a size of 5 moves on by 6. Capping the step at the
    // bytes present keeps the position within the buffer, so the subtraction at the top of the
    // loop cannot underflow.
    at = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), present));
  }
  if (!format) {
    error = "WAV file without a format chunk";
    return std::nullopt;
  }
  if (!dataBytes) {
    error = "WAV file without a data chunk";
    return std::nullopt;
  }
  // These values are divisors below; a zero block size would be an integer division by zero.
  if (channels == 0 || rate == 0 || blockAlign == 0) {
    error = "WAV format chunk with no channels, rate or block size";
    return std::nullopt;
  }
  AudioFileInfo info;
  // PCM (1), float (3), A-law (6) and mu-law (7) have one block per sample frame.
  const bool framed = *format == 1 || *format == 3 || *format == 6 || *format == 7;
  if (framed) {
    // The integer division drops an incomplete last frame: 176403 bytes in blocks of 4 are 44100
    // frames, exactly 1 s at 44100 Hz.
    info.length = static_cast<double>(*dataBytes / blockAlign) / rate;
  } else if (factSamples) {
    // For other formats a block may hold many samples, so the stored sample count is preferred and
    // the byte rate is only the fallback.
    info.length = static_cast<double>(*factSamples) / rate;
  } else if (byteRate > 0) {
    info.length = static_cast<double>(*dataBytes) / byteRate;
  } else {
    error = "WAV format " + std::to_string(*format) + " without a sample count";
    return std::nullopt;
  }
  return info;
}

std::optional<AudioFileInfo> ParseOgg(std::string_view b, std::string& error) {
  std::optional<std::uint32_t> serial;
  std::uint32_t rate = 0;
  int channels = 0;
  std::uint64_t lastGranule = 0;
  bool sawGranule = false;
  std::size_t at = 0;
  while (at < b.size()) {
    // 27 bytes is the fixed part of a page header. Its length is tested first, so the reads up to
    // the segment count stay in range.
    if (b.size() - at < 27 || b.substr(at, 4) != "OggS" || b[at + 4] != 0) {
      // Trailing bytes after a good stream are tolerated; a stream broken early is not.
      if (sawGranule) {
        break;
      }
      error = "damaged Ogg page at byte " + std::to_string(at);
      return std::nullopt;
    }
    const std::uint64_t granule = U64(b, at + 6);
    const std::uint32_t pageSerial = U32(b, at + 14);
    const std::size_t segments = static_cast<unsigned char>(b[at + 26]);
    if (b.size() - at < 27 + segments) {
      error = "damaged Ogg page at byte " + std::to_string(at);
      return std::nullopt;
    }
    std::size_t bodySize = 0;
    // The body length is the sum of the segment table: entries 255, 255 and 10 make 520 bytes.
    for (std::size_t i = 0; i < segments; ++i) {
      bodySize += static_cast<unsigned char>(b[at + 27 + i]);
    }
    const std::size_t body = at + 27 + segments;
    if (b.size() - body < bodySize) {
      if (sawGranule) {
        break;  // the last page was cut short; the ones before it still count
      }
      error = "damaged Ogg page at byte " + std::to_string(at);
      return std::nullopt;
    }
    // The first page decides which stream is measured and must carry the Vorbis identification
    // header. The 16-byte minimum covers the rate field at bytes 12 to 15.
    if (!serial) {
      serial = pageSerial;
      const std::string_view head = b.substr(body, bodySize);
      if (head.size() < 16 || head[0] != 1 || head.substr(1, 6) != "vorbis") {
        error = "Ogg stream that is not Vorbis";
        return std::nullopt;
      }
      channels = static_cast<unsigned char>(head[11]);
      rate = U32(head, 12);
      if (channels == 0 || rate == 0) {
        error = "Vorbis header with no channels or rate";
        return std::nullopt;
      }
    } else if (pageSerial == *serial && granule != ~std::uint64_t{0}) {
      lastGranule = granule;
      sawGranule = true;
    }
    at = body + bodySize;
  }
  if (!serial) {
    error = "empty Ogg file";
    return std::nullopt;
  }
  AudioFileInfo info;
  // The granule counts samples per channel from the start: 88200 at 44100 Hz is 2 s. A stream with
  // only its first page gives 0 s, not an error.
  info.length = static_cast<double>(lastGranule) / rate;
  return info;
}

}  // namespace

std::optional<AudioFileInfo> AudioFileInfo::Parse(std::string_view bytes, std::string& error) {
  // The size test comes first because substr throws when its start lies past the end.
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") {
    return ParseWave(bytes, error);
  }
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") {
    return ParseOgg(bytes, error);
  }
  error = bytes.empty() ? "empty file" : "neither a WAV nor an Ogg Vorbis file";
  return std::nullopt;
}

std::optional<AudioFileInfo> AudioFileInfo::Read(const std::filesystem::path& file,
                                                 std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  if (size > kMaxFileSize) {
    error = "file too large";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Parse only views these bytes; the result holds no reference to them, so they may go when this
  // returns.
  return Parse(bytes, error);
}

}  // namespace engine
