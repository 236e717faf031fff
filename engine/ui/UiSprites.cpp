/*
 * Loads UI images through the texture cache and remembers the resulting sprite, or the failure, by
 * path and scale.
 */
#include "engine/ui/UiSprites.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

const Sprite* UiSprites::Load(std::string_view path, float canvasScale) {
  // The negated test also catches NaN, which would break the ordering of the map's keys.
  if (!(canvasScale > 0.0f) || !std::isfinite(canvasScale)) {
    canvasScale = 1.0f;
  }
  // Only SVGs depend on the scale; another image shares one entry across all scales.
  const auto key =
      std::make_pair(std::string(path), TextureCache::IsSvg(path) ? canvasScale : 1.0f);
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    return it->second;
  }
  const Sprite* sprite = nullptr;
  const std::string name = "ui:" + std::string(path);
  if (TextureCache::IsSvg(path)) {
    Vector2 authored;
    if (auto texture = textures_.LoadSvgTexture(path, canvasScale, &authored);
        texture != nullptr && authored.x > 0.0f) {
      // A texture 300 texels wide for an authored width of 200 gives 1.5.
      const float texelsPerUnit = static_cast<float>(texture->width()) / authored.x;
      sprite = textures_.CreateSprite(name, texture, {0, 0, texture->width(), texture->height()},
                                      texelsPerUnit);
    }
  } else if (auto texture = textures_.LoadTexture(path)) {
    sprite =
        textures_.CreateSprite(name, texture, {0, 0, texture->width(), texture->height()}, 1.0f);
  }
  // Null is stored too, so a failed load is not tried again.
  sprites_.emplace(key, sprite);
  return sprite;
}

}  // namespace engine
