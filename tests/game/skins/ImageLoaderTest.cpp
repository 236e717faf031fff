/*
 * Checks what the static image loader remembers, using small pictures written to a temporary
 * folder. Files are added or removed between two loads of the same path, so an unchanged answer
 * shows that it came from memory and not from the disk.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiSprites.h"
#include "game/skins/ImageLoader.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using game::ImageLoader;

constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8">)"
    R"(<rect width="8" height="8" fill="#ff0000"/></svg>)";

// Pictures in a folder of their own, loaded through a cache rooted there.
class ImageLoaderTest : public ::testing::Test {
 protected:
  ImageLoaderTest() : textures(engine, root.path().string()), sprites(textures) {
    ImageLoader::Attach(&textures, &sprites, 1.0f);
  }
  // The loader is static and would otherwise keep pointers to a cache that dies with this fixture.
  ~ImageLoaderTest() override { ImageLoader::Attach(nullptr, nullptr, 1.0f); }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root.path() / path).parent_path());
    std::ofstream(root.path() / path) << text;
  }

  // The order of these members matters: the cache is built from the folder and the engine, and the
  // sprites from the cache.
  testing_support::TempDir root;
  engine::Engine engine;
  engine::TextureCache textures;
  engine::UiSprites sprites;
};

TEST_F(ImageLoaderTest, APictureLoadsOnceAndAnAbsentOneStaysAbsent) {
  Write("skins/a.svg", kSquare);
  const engine::Sprite* a = ImageLoader::LoadSprite("skins/a.svg");
  ASSERT_NE(a, nullptr);
  // With the file gone, a second read from disk could not give the same sprite.
  std::filesystem::remove(root.path() / "skins/a.svg");
  EXPECT_EQ(ImageLoader::LoadSprite("skins/a.svg"), a) << "kept, not loaded again";

  EXPECT_EQ(ImageLoader::LoadSprite("skins/b.svg"), nullptr);
  Write("skins/b.svg", kSquare);
  EXPECT_EQ(ImageLoader::LoadSprite("skins/b.svg"), nullptr) << "remembered as absent";
}

TEST_F(ImageLoaderTest, AFileThatDoesNotLoadIsLoggedAndNotKept) {
  Write("broken.png", "not a picture");
  engine::LogCapture log;
  EXPECT_EQ(ImageLoader::LoadSprite("broken.png"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken.png Image Url is not available"));
  // The path names a file, not a folder, so there is no set of pictures to return.
  EXPECT_EQ(ImageLoader::LoadSprites("broken.png"), nullptr);
}

TEST_F(ImageLoaderTest, AFoldersPicturesLoadByFileName) {
  // Written in reverse order, so that finding a.svg first shows sorting by name and not by
  // creation. The text file is skipped, which leaves two entries.
  Write("set/b.svg", kSquare);
  Write("set/a.svg", kSquare);
  Write("set/notes.txt", "not a picture");
  const auto* all = ImageLoader::LoadSprites("set");
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0], ImageLoader::LoadSprite("set/a.svg"));
  // The same pointer, so the folder's list is kept as well as its pictures.
  EXPECT_EQ(ImageLoader::LoadSprites("set"), all);
  EXPECT_EQ(ImageLoader::LoadSprites("none"), nullptr);
}

}  // namespace
