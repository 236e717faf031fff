#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Sprite;
class TextureCache;

// Sprites for the UI, whose unit is the canvas unit: SVG art authored at the reference
// resolution is rasterised at the canvas scale (sharp on every screen), and every sprite's
// pixelsPerUnit counts texture pixels per canvas unit, so its size() is its authored size in
// canvas units and a UiImage border given in canvas units cuts the right texels. PNGs count one
// pixel per canvas unit. Loaded once per path and scale; failures are logged and give null.
class UiSprites {
 public:
  explicit UiSprites(TextureCache& textures) : textures_(textures) {}

  const Sprite* Load(std::string_view path, float canvasScale);

 private:
  TextureCache& textures_;
  std::map<std::pair<std::string, float>, const Sprite*> sprites_;
};

}  // namespace engine
