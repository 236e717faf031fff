#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/math/Vector2.h"
#include "engine/render/RectInt.h"

namespace engine {

class Engine;
class Sprite;
class Texture;

// Loads textures and sprites from the packaged assets once and keeps them. Paths are relative
// to the asset folder unless absolute. PNG (and the other raster formats SDL_image reads) load
// as they are; SVG is rasterised once, at load, for the current pixel scale: the screen's
// pixels per world unit divided by the sprite's pixels per unit, so authored art stays sharp on
// any screen. Failures are logged and give null; a failed path is not tried again.
class TextureCache {
 public:
  static constexpr int MAX_TEXTURE_SIDE = 8192;

  explicit TextureCache(Engine& engine, std::string assetRoot = SKYLEAP_ASSET_DIR);

  // Whether path names SVG art (".svg" in any letter case), which is rasterised at load.
  static bool IsSvg(std::string_view path);

  // Screen pixels per world unit used to rasterise SVG sprites. Zero (the default): ask the
  // main camera at load time, or rasterise at the authored size when there is none.
  void SetScreenPixelsPerUnit(float pixelsPerUnit) { screenPixelsPerUnit_ = pixelsPerUnit; }
  float screenPixelsPerUnit() const;

  // A raster image file, at its own size.
  std::shared_ptr<Texture> LoadTexture(std::string_view path);
  // An SVG rasterised at scale times its authored size; authoredSize receives that size.
  std::shared_ptr<Texture> LoadSvgTexture(std::string_view path, float scale,
                                          Vector2* authoredSize = nullptr);

  // The whole image as a sprite (an asset of the engine, named after the path). pixelsPerUnit
  // is in authored pixels: an SVG 200 px wide at 100 pixels per unit is 2 world units wide
  // whatever the screen.
  const Sprite* LoadSprite(std::string_view path, float pixelsPerUnit = 100.0f,
                           Vector2 pivot = {0.5f, 0.5f});
  // A region of a texture as a sprite (an asset of the engine).
  const Sprite* CreateSprite(std::string name, std::shared_ptr<Texture> texture, RectInt rect,
                             float pixelsPerUnit, Vector2 pivot = {0.5f, 0.5f});

  std::string Resolve(std::string_view path) const;

 private:
  using SpriteKey = std::tuple<std::string, float, float, float>;
  using SvgKey = std::pair<std::string, float>;
  struct SvgEntry {
    std::shared_ptr<Texture> texture;
    Vector2 authoredSize;
  };

  Engine& engine_;
  std::string assetRoot_;
  float screenPixelsPerUnit_ = 0.0f;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<SvgKey, SvgEntry> svgTextures_;
  std::map<SpriteKey, const Sprite*> sprites_;
};

}  // namespace engine
