/*
 * Stores drawn pictures on disk as a fixed header followed by raw RGBA pixels, one file for each
 * pair of content hash and scale, and reads them back. Load accepts a file only when its header,
 * its length and its pixel hash all agree with what is expected; otherwise it returns a default
 * entry, as it does when the file is absent. A separate text file in the same folder lists
 * pictures with their scales. Both kinds of file are written through WriteFile, so a new version
 * replaces the old one in a single step.
 */
#include "engine/render/RasterCache.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// The scale's exact bits (std::bit_cast is missing from the browser build's standard library).
std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatFromBits(std::uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

constexpr std::array<char, 8> MAGIC{'S', 'K', 'Y', 'R', 'A', 'S', 'T', '1'};
// No picture the game draws is larger (TextureCache caps SVG rasters at 8192 pixels a side).
constexpr std::uint32_t MAX_SIDE = 8192;
// The first screen's pictures: one line each, the scale's bits in hex, a space, the file.
constexpr const char* START_LIST = "start.list";
constexpr std::size_t MAX_START_LIST_BYTES = 1 << 20;

// Written to disk byte for byte, in the machine's own byte order. Changing a field or its meaning
// needs a new MAGIC, or files already stored would be read under the wrong layout.
struct Header {
  std::array<char, 8> magic;
  std::uint64_t contentHash;
  std::uint32_t scaleBits;
  std::uint32_t width;
  std::uint32_t height;
  float authoredWidth;
  float authoredHeight;
  std::uint32_t rasteriser;  // the SDL_image that drew it: another may draw differently
  std::uint64_t pixelHash;
};
// The fields add up to 48 with no padding, so every byte written comes from a field.
static_assert(sizeof(Header) == 48);

// A multiply-xor hash over four interleaved words at a time, so that checking megabytes at every
// load costs little next to reading them; any torn or flipped byte changes it.
std::uint64_t PixelHash(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint64_t PRIME = 0x100000001b3ull;
  std::uint64_t lanes[4] = {0xcbf29ce484222325ull ^ size, 0x84222325cbf29ce4ull,
                            0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full};
  std::size_t i = 0;
  // Only whole 32-byte blocks go through the lanes; the last loop takes what is left. For 70
  // bytes, two blocks cover 64 and six bytes are hashed singly.
  for (; i + 32 <= size; i += 32) {
    for (int lane = 0; lane < 4; ++lane) {
      std::uint64_t word;
      std::memcpy(&word, data + i + 8 * lane, 8);
      lanes[lane] = (lanes[lane] ^ word) * PRIME;
      lanes[lane] ^= lanes[lane] >> 29;
    }
  }
  std::uint64_t hash = lanes[0];
  for (int lane = 1; lane < 4; ++lane) {
    hash = (hash ^ lanes[lane]) * PRIME;
    hash ^= hash >> 29;
  }
  for (; i < size; ++i) {
    hash = (hash ^ data[i]) * PRIME;
  }
  return hash;
}

std::uint32_t RasteriserVersion() {
  const SDL_version* v = IMG_Linked_Version();
  // One byte each for minor and patch: 1.2.3 becomes 0x010203. Load compares for equality, so
  // changing the library in any of the three parts turns stored pictures into misses.
  return (std::uint32_t{v->major} << 16) | (std::uint32_t{v->minor} << 8) | v->patch;
}

bool ReadAll(int fd, void* buffer, std::size_t size) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (size > 0) {
    // A read may return fewer bytes than asked, hence the loop. Zero means the file ended early
    // and counts as failure; an interrupted call is simply repeated.
    const ssize_t got = ::read(fd, out, size);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    out += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const void* buffer, std::size_t size) {
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t put = ::write(fd, in, size);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    in += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// Writes the pieces to a private temporary file beside file and renames it into place: other
// processes may be storing the same file right now, and a reader sees all of it or none.
bool WriteFile(const std::filesystem::path& folder, const std::filesystem::path& file,
               std::initializer_list<std::string_view> pieces) {
  std::error_code ec;
  // The error is not looked at here: if the folder is missing after this, mkstemp fails and the
  // function returns false.
  std::filesystem::create_directories(folder, ec);
  // Kept in the target's own folder because rename replaces a file atomically only within one
  // filesystem. mkstemp overwrites the X's in this string, so temp then holds the real name.
  std::string temp = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    return false;
  }
  bool ok = true;
  for (const std::string_view piece : pieces) {
    ok = ok && WriteAll(fd, piece.data(), piece.size());
  }
  // close stands first so that the descriptor is released even after a failed write; its own
  // result counts as well, since some write errors surface only there.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
  }
  return ok;
}

}  // namespace

std::filesystem::path RasterCache::DefaultFolder() {
  // The XDG rules say a relative value is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "skyleap" / "raster";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".cache" / "skyleap" / "raster";
  }
  return {};
}

std::uint64_t RasterCache::ContentHash(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
  }
  return hash;
}

std::filesystem::path RasterCache::EntryPath(std::uint64_t contentHash, float scale) const {
  char name[48];
  // The scale goes in as its bits, so scales that differ in the last place get different files;
  // 1.0 ends in -3f800000.raster. The name takes 32 characters and its terminator, within the
  // buffer.
  std::snprintf(name, sizeof name, "%016llx-%08x.raster",
                static_cast<unsigned long long>(contentHash), FloatBits(scale));
  return folder_ / name;
}

RasterCache::Entry RasterCache::Load(std::uint64_t contentHash, float scale) const {
  Entry entry;
  if (!enabled()) {
    return entry;
  }
  const std::filesystem::path file = EntryPath(contentHash, scale);
  // O_NONBLOCK keeps open from waiting if the path is a named pipe; the S_ISREG test below then
  // turns down anything but a regular file.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return entry;
  }
  Header header{};
  struct stat info {};
  // The order matters: the header is read before its fields are tested, and both sides are bounded
  // before they size the allocation. The length must match exactly: 100 × 50 pixels need 48 +
  // 20000 = 20048 bytes.
  const bool headerOk = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        ReadAll(fd, &header, sizeof header) && header.magic == MAGIC &&
                        header.contentHash == contentHash && header.scaleBits == FloatBits(scale) &&
                        header.rasteriser == RasteriserVersion() && header.width > 0 &&
                        header.width <= MAX_SIDE && header.height > 0 &&
                        header.height <= MAX_SIDE &&
                        static_cast<std::uint64_t>(info.st_size) ==
                            sizeof header + std::uint64_t{header.width} * header.height * 4;
  SDL_Surface* surface = nullptr;
  if (headerOk) {
    // The file's pixels fill the surface whole: SDL's own allocation would first clear
    // megabytes only to have them overwritten.
    const std::size_t bytes = std::size_t{header.width} * header.height * 4;
    if (void* pixels = SDL_malloc(bytes)) {
      surface = SDL_CreateRGBSurfaceWithFormatFrom(
          pixels, static_cast<int>(header.width), static_cast<int>(header.height), 32,
          static_cast<int>(header.width) * 4, SDL_PIXELFORMAT_RGBA32);
      if (surface != nullptr) {
        // From here SDL_FreeSurface frees the pixels with SDL_free, as for its own.
        surface->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
      } else {
        SDL_free(pixels);
      }
    }
  }
  if (surface != nullptr) {
    const std::size_t row = std::size_t{header.width} * 4;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // RGBA32 rows are packed: the file's pixels read straight into the surface.
    const bool ok =
        static_cast<std::size_t>(surface->pitch) == row && ReadAll(fd, pixels, row * header.height);
    // The hash is checked after the pixels are already in the surface, so on a mismatch or a short
    // read the surface is freed and entry stays as it was made.
    if (ok && PixelHash(pixels, row * header.height) == header.pixelHash) {
      entry.surface = surface;
      entry.authoredWidth = header.authoredWidth;
      entry.authoredHeight = header.authoredHeight;
    } else {
      SDL_FreeSurface(surface);
    }
  }
  ::close(fd);
  return entry;
}

bool RasterCache::Store(std::uint64_t contentHash, float scale, const Entry& entry) const {
  if (!enabled() || entry.surface == nullptr) {
    return false;
  }
  // Makes a converted copy in the one byte order that Load expects, whatever the format of the
  // caller's surface, which is left alone. The copy is freed below whether or not the write
  // succeeds.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(entry.surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) {
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  // The pixels are hashed and written as one run, so rows with padding between them cannot be
  // stored.
  bool ok = static_cast<std::size_t>(rgba->pitch) == row && rgba->w > 0 && rgba->h > 0;
  if (ok) {
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t size = row * static_cast<std::size_t>(rgba->h);
    const Header header{MAGIC,
                        contentHash,
                        FloatBits(scale),
                        static_cast<std::uint32_t>(rgba->w),
                        static_cast<std::uint32_t>(rgba->h),
                        entry.authoredWidth,
                        entry.authoredHeight,
                        RasteriserVersion(),
                        PixelHash(pixels, size)};
    ok = WriteFile(folder_, EntryPath(contentHash, scale),
                   {std::string_view(reinterpret_cast<const char*>(&header), sizeof header),
                    std::string_view(reinterpret_cast<const char*>(pixels), size)});
  }
  SDL_FreeSurface(rgba);
  return ok;
}

RasterCache::PictureList RasterCache::ReadStartList() const {
  PictureList pictures;
  if (!enabled()) {
    return pictures;
  }
  std::error_code ec;
  const std::filesystem::path file = folder_ / START_LIST;
  // A missing file, one over the size limit or a failed query gives an empty list.
  if (!std::filesystem::is_regular_file(file, ec) ||
      std::filesystem::file_size(file, ec) > MAX_START_LIST_BYTES || ec) {
    return pictures;
  }
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t space = line.find(' ');
    // The scale takes exactly eight digits, so the first space must be at index 8 with a name
    // after it. Later spaces belong to the name. One malformed line discards the whole list,
    // including the pictures already read.
    if (space != 8 || space + 1 >= line.size()) {
      return {};
    }
    std::uint32_t bits = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + space, bits, 16);
    const float scale = FloatFromBits(bits);
    // Checking end catches digits that stop early, as in 3f80zz00. The negated comparison refuses
    // NaN along with zero and negative scales, and isfinite refuses infinity.
    if (error != std::errc() || end != line.data() + space || !(scale > 0.0f) ||
        !std::isfinite(scale)) {
      return {};
    }
    pictures.emplace_back(line.substr(space + 1), scale);
  }
  return pictures;
}

bool RasterCache::WriteStartList(const PictureList& pictures) const {
  if (!enabled()) {
    return false;
  }
  std::string text;
  for (const auto& [file, scale] : pictures) {
    // A newline in the name would split the entry over two lines and make ReadStartList reject the
    // whole list, so only this picture is left out.
    if (file.find('\n') != std::string::npos) {
      continue;
    }
    char bits[16];
    // Padded to the eight digits ReadStartList insists on: scale 2.0 for a.svg gives the line
    // "40000000 a.svg". Storing bits returns the very same float.
    std::snprintf(bits, sizeof bits, "%08x ", FloatBits(scale));
    text += bits + file + "\n";
  }
  return WriteFile(folder_, folder_ / START_LIST, {text});
}

}  // namespace engine
