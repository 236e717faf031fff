/*
 * Turns an asset url into engine sprites and remembers the answer in two static dictionaries, one
 * for single pictures and one for picture lists. Both loaders look in their dictionary first, then
 * check the resolved path on disk, and then pass the url to LoadFile. Absence is stored, while a
 * failed load is not. Attach has to run before the first load, since both loaders give null until
 * the source is set.
 */
#include "game/skins/ImageLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiSprites.h"

namespace game {
namespace {

// Compares the extension in lower case, so "Hat.PNG" counts as ".png". The lambda takes unsigned
// char because std::tolower is undefined for negative char values.
bool IsPicture(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg" || ext == ".png";
}

}  // namespace

ImageLoader::Source& ImageLoader::source() {
  static Source current;
  return current;
}

std::map<std::string, const engine::Sprite*>& ImageLoader::spriteDict() {
  static std::map<std::string, const engine::Sprite*> dict;
  return dict;
}

std::map<std::string, std::vector<const engine::Sprite*>>& ImageLoader::spritesDict() {
  static std::map<std::string, std::vector<const engine::Sprite*>> dict;
  return dict;
}

void ImageLoader::Attach(const engine::TextureCache* textures, engine::UiSprites* sprites,
                         float canvasScale) {
  source() = Source{textures, sprites, canvasScale};
  // Entries are keyed by url alone, not by scale or loader, so old ones would otherwise be served
  // for the new scene.
  spriteDict().clear();
  spritesDict().clear();
}

const engine::Sprite* ImageLoader::LoadFile(const std::string& url) {
  const engine::Sprite* sprite = source().sprites->Load(url, source().canvasScale);
  if (sprite == nullptr) {
    engine::Log::Error(url + " Image Url is not available");
  }
  return sprite;
}

const engine::Sprite* ImageLoader::LoadSprite(const std::string& url) {
  if (const auto it = spriteDict().find(url); it != spriteDict().end()) {
    return it->second;
  }
  const Source& from = source();
  if (from.textures == nullptr || from.sprites == nullptr) {
    engine::Log::Error("ImageLoader has no assets to load " + url + " from");
    return nullptr;
  }
  std::error_code error;
  // The error_code overload makes an unreadable path count as absent instead of throwing.
  if (!std::filesystem::is_regular_file(from.textures->Resolve(url), error)) {
    spriteDict().emplace(url, nullptr);
    return nullptr;
  }
  const engine::Sprite* sprite = LoadFile(url);
  if (sprite != nullptr) {
    spriteDict().emplace(url, sprite);
  }
  return sprite;
}

const std::vector<const engine::Sprite*>* ImageLoader::LoadSprites(const std::string& url) {
  if (const auto it = spritesDict().find(url); it != spritesDict().end()) {
    return it->second.empty() ? nullptr : &it->second;
  }
  const Source& from = source();
  if (from.textures == nullptr || from.sprites == nullptr) {
    engine::Log::Error("ImageLoader has no assets to load " + url + " from");
    return nullptr;
  }
  const std::filesystem::path where = from.textures->Resolve(url);
  std::error_code error;
  std::vector<std::string> files;
  if (std::filesystem::is_regular_file(where, error)) {
    files.push_back(url);
  } else if (std::filesystem::is_directory(where, error)) {
    for (const auto& entry : std::filesystem::directory_iterator(where, error)) {
      if (entry.is_regular_file(error) && IsPicture(entry.path())) {
        files.push_back(url + "/" + entry.path().filename().string());
      }
    }
    // Directory order is unspecified, so the sort fixes it. It compares text: "a/10.png" comes
    // before "a/2.png".
    std::sort(files.begin(), files.end());
  }
  std::vector<const engine::Sprite*> sprites;
  for (const std::string& file : files) {
    const engine::Sprite* sprite = LoadFile(file);
    // One bad picture fails the whole list, and nothing is stored, so callers never get a list
    // with gaps.
    if (sprite == nullptr) {
      return nullptr;
    }
    sprites.push_back(sprite);
  }
  // An empty list stands for a path with nothing behind it.
  auto& stored = spritesDict().emplace(url, std::move(sprites)).first->second;
  // Map nodes do not move when other urls are added, so this pointer survives later loads.
  return stored.empty() ? nullptr : &stored;
}

}  // namespace game
