#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace engine {

// A folder of rasterised SVG pictures, so that a picture drawn once is read back instead of
// rasterised again on later starts. An entry is named after the SVG's content and the scale it
// was drawn at, so a changed picture is never served stale; it holds its pixel size, the
// picture's authored size and a checksum of its pixels, and one that does not check out is
// ignored (and replaced by the next store). Entries are written to a private temporary file and
// renamed into place, so readers in other processes see a whole entry or none. Safe to use from
// any thread; an empty folder turns the cache off.
class RasterCache {
 public:
  // An RGBA32 picture and the size its SVG was authored at.
  struct Entry {
    SDL_Surface* surface = nullptr;
    float authoredWidth = 0.0f;
    float authoredHeight = 0.0f;
  };

  explicit RasterCache(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

  // $XDG_CACHE_HOME/skyleap/raster, or ~/.cache/skyleap/raster; empty without a home folder.
  static std::filesystem::path DefaultFolder();

  static std::uint64_t ContentHash(std::string_view bytes);

  const std::filesystem::path& folder() const { return folder_; }
  bool enabled() const { return !folder_.empty(); }

  // The file holding the picture of that content at that scale (it may not exist).
  std::filesystem::path EntryPath(std::uint64_t contentHash, float scale) const;

  // The stored picture (a new surface the caller owns), or a null surface when there is none
  // or it is damaged.
  Entry Load(std::uint64_t contentHash, float scale) const;
  // Stores the entry's surface (left as it is, any format); false when the folder cannot take it
  // (the cache then simply misses next time).
  bool Store(std::uint64_t contentHash, float scale, const Entry& entry) const;

  // The pictures (file, scale) the first screen of the last start drew, so that the next start
  // can read them all back at once while it builds the rest; empty when unknown or unreadable.
  using PictureList = std::vector<std::pair<std::string, float>>;
  PictureList ReadStartList() const;
  bool WriteStartList(const PictureList& pictures) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
