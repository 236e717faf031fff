/*
 * Turns manifest entries into sprites, remembering each result by name. WorldSprite and
 * PrefetchCountry both derive a building's density through PixelsPerUnit; the two must agree, or
 * the pixels prepared ahead would not fit the later load.
 */
#include "game/scene/ArtLoader.h"

#include <fstream>
#include <regex>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "game/levels/ManifestSprite.h"
#include "game/levels/SpriteManifest.h"

namespace game {
namespace {

// The art's world pictures are written at 100 pixels per unit unless their width says else.
constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

}  // namespace

// A width of 300 drawn 1.5 units wide gives 200 pixels per unit. Only the first 512 bytes are
// searched, and the width must be a bare number: "300px" does not match. A missing file leaves the
// text empty and so gives the default, as does a world width that is zero, negative or NaN.
float ArtLoader::PixelsPerUnit(const std::string& svgPath, float worldWidth) {
  std::ifstream in(svgPath, std::ios::binary);
  std::string head(512, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  static const std::regex width(R"re(<svg[^>]*\swidth="([0-9]+(\.[0-9]+)?)")re");
  std::smatch match;
  if (!(worldWidth > 0.0f) || !std::regex_search(head, match, width)) {
    return DEFAULT_PIXELS_PER_UNIT;
  }
  const float pixels = std::stof(match[1].str());
  return pixels > 0.0f ? pixels / worldWidth : DEFAULT_PIXELS_PER_UNIT;
}

void ArtLoader::PrefetchCountry(std::string_view country) {
  const std::string folder = "/" + std::string(country) + "/";
  // The closing underscore keeps a country from matching another whose name merely begins the same
  // way.
  const std::string background = "bg_" + std::string(country) + "_";
  for (const ManifestSprite& entry : manifest_.sprites()) {
    if (entry.kind == "building" && entry.name.find(folder) != std::string::npos) {
      if (!loaded_.contains(entry.name)) {
        textures_.Prefetch(entry.file, PixelsPerUnit(textures_.Resolve(entry.file), entry.size.x));
      }
    } else if ((entry.kind == "backdrop" && entry.name.find(folder) != std::string::npos) ||
               (entry.kind == "background" && entry.name.starts_with(background))) {
      // The scenery loads at the manifest's own density (see BackgroundTemplates).
      textures_.Prefetch(entry.file, entry.pixelsPerUnit);
    }
  }
}

const engine::Sprite* ArtLoader::WorldSprite(std::string_view name) {
  const ManifestSprite* entry = manifest_.Find(name);
  if (entry == nullptr) {
    engine::Log::Error("No picture in the art manifest named " + std::string(name));
    return nullptr;
  }
  return WorldSprite(*entry);
}

const engine::Sprite* ArtLoader::WorldSprite(const ManifestSprite& entry) {
  if (const auto it = loaded_.find(entry.name); it != loaded_.end()) {
    return it->second;
  }
  const float pixelsPerUnit = PixelsPerUnit(textures_.Resolve(entry.file), entry.size.x);
  const engine::Sprite* sprite = textures_.LoadSprite(entry.file, pixelsPerUnit, entry.pivot);
  // A null result is stored too, so a picture that failed to load is not tried again by this
  // loader.
  loaded_.emplace(entry.name, sprite);
  return sprite;
}

}  // namespace game
