#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class TextureCache;
class UiSprites;
}  // namespace engine

namespace game {

// Menu pictures by their path in the packaged assets: loaded once as UI sprites at the canvas
// scale and kept. A path with no file behind it is remembered as absent and not looked up again;
// a file that does not load is logged ("<path> Image Url is not available") and tried again on
// the next call. Attach names the scene's loaders and forgets what the previous scene loaded
// (its sprites went with it); without one, nothing loads. Main thread only.
class ImageLoader {
 public:
  static void Attach(const engine::TextureCache* textures, engine::UiSprites* sprites,
                     float canvasScale);

  // The picture at url, or null.
  static const engine::Sprite* LoadSprite(const std::string& url);
  // Every picture (SVG or PNG) in the folder at url, by file name, or a file's picture alone;
  // null when there is nothing at url. The list stays valid until the next Attach.
  static const std::vector<const engine::Sprite*>* LoadSprites(const std::string& url);

 private:
  struct Source {
    const engine::TextureCache* textures = nullptr;
    engine::UiSprites* sprites = nullptr;
    float canvasScale = 1.0f;
  };

  static Source& source();
  static std::map<std::string, const engine::Sprite*>& spriteDict();
  static std::map<std::string, std::vector<const engine::Sprite*>>& spritesDict();
  // The picture of one file that exists; null (logged) when it does not load.
  static const engine::Sprite* LoadFile(const std::string& url);
};

}  // namespace game
