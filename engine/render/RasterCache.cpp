#include "engine/render/RasterCache.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::array<char, 8> MAGIC{'S', 'K', 'Y', 'R', 'A', 'S', 'T', '1'};
// No picture the game draws is larger (TextureCache caps SVG rasters at 8192 pixels a side).
constexpr std::uint32_t MAX_SIDE = 8192;

struct Header {
  std::array<char, 8> magic;
  std::uint64_t contentHash;
  std::uint32_t scaleBits;
  std::uint32_t width;
  std::uint32_t height;
  float authoredWidth;
  float authoredHeight;
  std::uint32_t reserved;
  std::uint64_t pixelHash;
};
static_assert(sizeof(Header) == 48);

// A word-at-a-time multiply-xor hash: fast enough to check megabytes at every load, and any
// torn or flipped byte changes it.
std::uint64_t PixelHash(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    hash = (hash ^ word) * 0x100000001b3ull;
    hash ^= hash >> 29;
  }
  for (; i < size; ++i) {
    hash = (hash ^ data[i]) * 0x100000001b3ull;
  }
  return hash;
}

bool ReadAll(int fd, void* buffer, std::size_t size) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (size > 0) {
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
  std::snprintf(name, sizeof name, "%016llx-%08x.raster",
                static_cast<unsigned long long>(contentHash), std::bit_cast<std::uint32_t>(scale));
  return folder_ / name;
}

RasterCache::Entry RasterCache::Load(std::uint64_t contentHash, float scale) const {
  Entry entry;
  if (!enabled()) {
    return entry;
  }
  const std::filesystem::path file = EntryPath(contentHash, scale);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return entry;
  }
  Header header{};
  struct stat info {};
  const bool headerOk = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        ReadAll(fd, &header, sizeof header) && header.magic == MAGIC &&
                        header.contentHash == contentHash &&
                        header.scaleBits == std::bit_cast<std::uint32_t>(scale) &&
                        header.width > 0 && header.width <= MAX_SIDE && header.height > 0 &&
                        header.height <= MAX_SIDE &&
                        static_cast<std::uint64_t>(info.st_size) ==
                            sizeof header + std::uint64_t{header.width} * header.height * 4;
  SDL_Surface* surface = nullptr;
  if (headerOk) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(header.width),
                                             static_cast<int>(header.height), 32,
                                             SDL_PIXELFORMAT_RGBA32);
  }
  if (surface != nullptr) {
    const std::size_t row = std::size_t{header.width} * 4;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // RGBA32 rows are packed: the file's pixels read straight into the surface.
    const bool ok = static_cast<std::size_t>(surface->pitch) == row &&
                    ReadAll(fd, pixels, row * header.height);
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
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(entry.surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) {
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  bool ok = static_cast<std::size_t>(rgba->pitch) == row && rgba->w > 0 && rgba->h > 0;
  const std::filesystem::path file = EntryPath(contentHash, scale);
  // A temporary name of our own: other processes may be storing the same entry right now.
  std::string temp = file.string() + ".XXXXXX";
  const int fd = ok ? ::mkstemp(temp.data()) : -1;
  if (fd >= 0) {
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t size = row * static_cast<std::size_t>(rgba->h);
    const Header header{MAGIC,
                        contentHash,
                        std::bit_cast<std::uint32_t>(scale),
                        static_cast<std::uint32_t>(rgba->w),
                        static_cast<std::uint32_t>(rgba->h),
                        entry.authoredWidth,
                        entry.authoredHeight,
                        0,
                        PixelHash(pixels, size)};
    ok = WriteAll(fd, &header, sizeof header) && WriteAll(fd, pixels, size);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
      ::unlink(temp.c_str());
    }
  } else {
    ok = false;
  }
  SDL_FreeSurface(rgba);
  return ok;
}

}  // namespace engine
