/*
 * Loads SVG squares of known colours through a TextureCache that keeps drawn pictures in a folder,
 * and reads one pixel back to tell which picture came out. LoadRed makes a new TextureCache on the
 * same folder for each call, so what one call hands to the next goes through the disk. Between
 * loads the tests rewrite the SVG, the stored entry or the start list, then check that the right
 * picture still appears. The last test covers prefetching without a folder.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlTexture.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::RasterCache;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

// The fills used here differ in their red byte (0xe0 and 0x30, and 0x10 for the surface stored by
// hand), so MiddleRed alone can tell the pictures apart.
std::string Square(const char* colour) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)") +
         R"(<rect x="0" y="0" width="100" height="100" fill=")" + colour + R"("/></svg>)";
}

// The red channel of the middle pixel of what the cache gave for the picture (-1: nothing).
int MiddleRed(const engine::Sprite* sprite) {
  if (sprite == nullptr) {
    return -1;
  }
  const auto* texture = dynamic_cast<const engine::SdlTexture*>(sprite->texture());
  SDL_Surface* surface = texture->surface();
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  // Rows are pitch bytes apart and pixels four bytes, red first. For a 20 by 20 surface with a
  // pitch of 80 this is byte 10 * 80 + 10 * 4 = 840.
  return pixels[(surface->h / 2) * surface->pitch + (surface->w / 2) * 4];
}

class RasterCacheTest : public ::testing::Test {
 protected:
  // A fresh texture cache, as on a new start, drawing at 20 pixels a unit (scale 0.2).
  int LoadRed() {
    engine::TextureCache textures(engine);
    textures.SetScreenPixelsPerUnit(20.0f);
    textures.SetRasterFolder(cacheDir);
    const engine::Sprite* sprite = textures.LoadSprite(svg.string(), 100.0f);
    // A failed load passes here and comes back as -1. A picture that did load must be 100 * 0.2 =
    // 20 pixels wide, or it was drawn at another scale than the one Entry() asks for.
    EXPECT_TRUE(sprite == nullptr || sprite->texture()->width() == 20);
    return MiddleRed(sprite);
  }
  // The key is taken from the SVG as it is now, so after the file is rewritten this names another
  // entry. The scale has to match the one LoadRed draws at.
  std::filesystem::path Entry() const {
    return RasterCache(cacheDir).EntryPath(RasterCache::ContentHash(ReadAll(svg)), 0.2f);
  }

  engine::Engine engine;
  // Declared before svg and cacheDir, whose initialisers build on it.
  TempDir dir;
  std::filesystem::path svg = dir / "square.svg";
  std::filesystem::path cacheDir = dir / "cache";
};

TEST_F(RasterCacheTest, AStoredPictureIsReadBackInsteadOfRasterisedAgain) {
  WriteAll(svg, Square("#e02020"));
  EXPECT_EQ(LoadRed(), 0xe0);
  ASSERT_TRUE(std::filesystem::is_regular_file(Entry()));
  // Put another picture under the same key: a new start shows it, so it read the disk.
  RasterCache cache(cacheDir);
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0x10, 0xc0, 0x10, 0xff));
  ASSERT_TRUE(cache.Store(RasterCache::ContentHash(ReadAll(svg)), 0.2f, {green, 100.0f, 100.0f}));
  // Store leaves the surface with the caller, so the test frees it.
  SDL_FreeSurface(green);
  EXPECT_EQ(LoadRed(), 0x10);
}

TEST_F(RasterCacheTest, ADamagedEntryIsIgnoredAndRebuilt) {
  WriteAll(svg, Square("#e02020"));
  ASSERT_EQ(LoadRed(), 0xe0);
  const std::string good = ReadAll(Entry());
  // A 48-byte header, then 20 * 20 pixels of four bytes: 1648 bytes in all. The damage below
  // relies on this layout.
  ASSERT_EQ(good.size(), 48u + 20 * 20 * 4);
  const struct {
    const char* what;
    std::string bytes;
  } damage[] = {
      {"a pixel flipped",
       [&] {
         std::string b = good;
         // Byte 824 lies well past the header, so only pixel data is hurt and the length still
         // fits.
         b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40);
         return b;
       }()},
      {"cut short", good.substr(0, good.size() - 100)},
      {"header only", good.substr(0, 48)},
      {"drawn by another SDL_image",
       [&] {
         std::string b = good;
         // Byte 36 is inside the header; the pixels stay as they were.
         b[36] = static_cast<char>(b[36] ^ 1);
         return b;
       }()},
      {"empty", ""},
      {"garbage", std::string(good.size(), 'x')},
      {"longer", good + "tail"},
  };
  for (const auto& d : damage) {
    SCOPED_TRACE(d.what);
    WriteAll(Entry(), d.bytes);
    EXPECT_EQ(LoadRed(), 0xe0);
    // The redrawn entry must equal the first one byte for byte, which also gives the next round a
    // good entry to start from.
    EXPECT_TRUE(ReadAll(Entry()) == good) << "the entry was not rebuilt";
  }
  // A folder in the entry's place: drawn all the same.
  std::filesystem::remove(Entry());
  std::filesystem::create_directory(Entry());
  EXPECT_EQ(LoadRed(), 0xe0);
}

TEST_F(RasterCacheTest, AChangedPictureIsNeverServedStale) {
  WriteAll(svg, Square("#e02020"));
  ASSERT_EQ(LoadRed(), 0xe0);
  WriteAll(svg, Square("#3040f0"));
  EXPECT_EQ(LoadRed(), 0x30);
  // Both versions stay; going back finds the first again.
  WriteAll(svg, Square("#e02020"));
  EXPECT_EQ(LoadRed(), 0xe0);
  int entries = 0;
  for (const auto& file : std::filesystem::directory_iterator(cacheDir)) {
    // The folder also holds start.list, so only the .raster files are counted.
    entries += file.path().extension() == ".raster" ? 1 : 0;
  }
  // Three loads but two contents: the third load reused the first entry instead of adding one.
  EXPECT_EQ(entries, 2);
}

TEST_F(RasterCacheTest, TheLastFirstScreenIsReadBackAsTheNextStartBegins) {
  WriteAll(svg, Square("#e02020"));
  ASSERT_EQ(LoadRed(), 0xe0);
  {
    engine::TextureCache next(engine);
    next.SetScreenPixelsPerUnit(20.0f);
    next.SetRasterFolder(cacheDir);
    // The load above left its picture in the folder's start list, and setting the folder queued it
    // before anyone asked for it.
    EXPECT_EQ(next.pendingPrefetches(), 1u);
    EXPECT_EQ(MiddleRed(next.LoadSprite(svg.string(), 100.0f)), 0xe0);
    EXPECT_EQ(next.pendingPrefetches(), 0u);
  }
  // Each text replaces the whole start list. A line that cannot be used must queue nothing.
  for (const char* damaged : {"zz /x.svg\n", "3e4ccccd\n", "7fc00000 /nan.svg\n"}) {
    SCOPED_TRACE(damaged);
    WriteAll(cacheDir / "start.list", damaged);
    engine::TextureCache next(engine);
    next.SetRasterFolder(cacheDir);
    EXPECT_EQ(next.pendingPrefetches(), 0u);
  }
}

TEST_F(RasterCacheTest, APrefetchedPictureIsTheOneTheLoadGives) {
  WriteAll(svg, Square("#e02020"));
  const std::filesystem::path other = dir / "other.svg";
  WriteAll(other, Square("#3040f0"));
  {
    engine::TextureCache textures(engine);
    textures.SetScreenPixelsPerUnit(20.0f);
    textures.Prefetch(svg.string(), 100.0f);
    textures.Prefetch(svg.string(), 100.0f);
    textures.Prefetch(other.string(), 100.0f);
    // Three requests, but the repeated one for the same picture is not queued twice.
    EXPECT_EQ(textures.pendingPrefetches(), 2u);
    const engine::Sprite* sprite = textures.LoadSprite(svg.string(), 100.0f);
    EXPECT_EQ(sprite->texture()->width(), 20);
    EXPECT_EQ(MiddleRed(sprite), 0xe0);
    // The load used up the prefetch of its own picture; only the other one is still waiting.
    EXPECT_EQ(textures.pendingPrefetches(), 1u);
    // Loaded already: nothing more to prepare. The other one is dropped with the cache.
    textures.Prefetch(svg.string(), 100.0f);
    EXPECT_EQ(textures.pendingPrefetches(), 1u);
  }
  // A picture that cannot be read fails on the load, logged, as without the prefetch.
  engine::TextureCache textures(engine);
  textures.Prefetch((dir / "missing.svg").string(), 100.0f);
  EXPECT_EQ(textures.LoadSprite((dir / "missing.svg").string(), 100.0f), nullptr);
}

}  // namespace
