#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {
class Sprite;
class TextureCache;
}  // namespace engine

namespace game {

class SpriteManifest;
struct ManifestSprite;

// Loads the manifest's world pictures as sprites of their manifest size, with the manifest's
// pivot: an SVG's pixels per world unit come from its own width, so the picture rasterises
// sharp for the screen the main camera sees at load time. Each picture loads once; a picture
// that cannot be read is logged by the texture cache and gives null. A country's pictures can be
// made ready ahead of the stage that shows them.
class ArtLoader {
 public:
  ArtLoader(engine::TextureCache& textures, const SpriteManifest& manifest)
      : textures_(textures), manifest_(manifest) {}

  const SpriteManifest& manifest() const { return manifest_; }

  // The named picture; null (logged) when the manifest has none of that name.
  const engine::Sprite* WorldSprite(std::string_view name);
  const engine::Sprite* WorldSprite(const ManifestSprite& entry);

  // Starts rasterising, off the main thread, every world picture of that country (its
  // buildings, backdrop pieces and backgrounds) at the size its load will ask for, so that
  // laying out one of its stages only takes finished pixels.
  void PrefetchCountry(std::string_view country);

  // Picture pixels per world unit of an SVG of that authored width drawn w units wide.
  static float PixelsPerUnit(const std::string& svgPath, float worldWidth);

 private:
  engine::TextureCache& textures_;
  const SpriteManifest& manifest_;
  std::map<std::string, const engine::Sprite*, std::less<>> loaded_;
};

}  // namespace game
