#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/sdl/SdlTexture.h"

namespace engine {
namespace {

SDL_Surface* RasteriseSvg(const void* data, std::size_t size, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) {
    return nullptr;
  }
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

TextureCache::TextureCache(Engine& engine, std::string assetRoot)
    : engine_(engine), assetRoot_(std::move(assetRoot)) {}

std::string TextureCache::Resolve(std::string_view path) const {
  if (!path.empty() && path.front() == '/') {
    return std::string(path);
  }
  return assetRoot_ + "/" + std::string(path);
}

bool TextureCache::IsSvg(std::string_view path) {
  if (path.size() < 4) {
    return false;
  }
  std::string ext(path.substr(path.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

float TextureCache::screenPixelsPerUnit() const {
  if (screenPixelsPerUnit_ > 0.0f) {
    return screenPixelsPerUnit_;
  }
  const Camera* camera = Camera::main(engine_);
  return camera != nullptr ? camera->pixelsPerUnit() : 0.0f;
}

std::shared_ptr<Texture> TextureCache::LoadTexture(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) {
    return it->second;
  }
  const std::string file = Resolve(path);
  std::shared_ptr<Texture> texture;
  if (SDL_Surface* surface = IMG_Load(file.c_str())) {
    texture = SdlTexture::FromSurface(surface, std::string(path));
  } else {
    Log::Error("Unable to load image " + file + ": " + IMG_GetError());
  }
  textures_.emplace(std::string(path), texture);
  return texture;
}

std::shared_ptr<Texture> TextureCache::LoadSvgTexture(std::string_view path, float scale,
                                                      Vector2* authoredSize) {
  if (!(scale > 0.0f) || !std::isfinite(scale)) {
    scale = 1.0f;
  }
  const SvgKey key{std::string(path), scale};
  if (auto it = svgTextures_.find(key); it != svgTextures_.end()) {
    if (authoredSize != nullptr) {
      *authoredSize = it->second.authoredSize;
    }
    return it->second.texture;
  }
  SvgEntry& entry = svgTextures_[key];
  const std::string file = Resolve(path);
  std::size_t size = 0;
  void* data = SDL_LoadFile(file.c_str(), &size);
  if (data == nullptr) {
    Log::Error("Unable to load image " + file + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_Surface* surface = RasteriseSvg(data, size, 0, 0);
  if (surface != nullptr && (surface->w <= 0 || surface->h <= 0)) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  if (surface == nullptr) {
    SDL_free(data);
    Log::Error("Unable to read SVG image " + file);
    return nullptr;
  }
  entry.authoredSize = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  if (scale != 1.0f) {
    const float longest = std::max(entry.authoredSize.x, entry.authoredSize.y) * scale;
    if (longest > static_cast<float>(MAX_TEXTURE_SIDE)) {
      Log::Warning("SVG image " + file + " would be too large at this screen scale; capped at " +
                   std::to_string(MAX_TEXTURE_SIDE) + " pixels");
      scale *= static_cast<float>(MAX_TEXTURE_SIDE) / longest;
    }
    const int w = std::max(1, static_cast<int>(std::ceil(entry.authoredSize.x * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(entry.authoredSize.y * scale)));
    if (SDL_Surface* scaled = RasteriseSvg(data, size, w, h)) {
      SDL_FreeSurface(surface);
      surface = scaled;
    } else {
      Log::Warning("Unable to rasterise SVG image " + file + " at its screen size; using " +
                   "its authored size");
    }
  }
  SDL_free(data);
  entry.texture = SdlTexture::FromSurface(surface, std::string(path));
  if (authoredSize != nullptr) {
    *authoredSize = entry.authoredSize;
  }
  return entry.texture;
}

const Sprite* TextureCache::LoadSprite(std::string_view path, float pixelsPerUnit, Vector2 pivot) {
  if (!(pixelsPerUnit > 0.0f)) {
    Log::Warning("Sprite " + std::string(path) + ": pixels per unit must be above 0; using 100");
    pixelsPerUnit = 100.0f;
  }
  const SpriteKey key{std::string(path), pixelsPerUnit, pivot.x, pivot.y};
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    return it->second;
  }
  const Sprite* sprite = nullptr;
  if (IsSvg(path)) {
    const float screen = screenPixelsPerUnit();
    const float scale = screen > 0.0f ? screen / pixelsPerUnit : 1.0f;
    Vector2 authored;
    if (auto texture = LoadSvgTexture(path, scale, &authored)) {
      const RectInt rect{0, 0, texture->width(), texture->height()};
      const float texturePixelsPerUnit =
          static_cast<float>(texture->width()) / authored.x * pixelsPerUnit;
      sprite = &engine_.assets().Create<Sprite>(
          std::string(path), texture, rect, texturePixelsPerUnit, pivot, authored / pixelsPerUnit);
    }
  } else if (auto texture = LoadTexture(path)) {
    sprite = &engine_.assets().Create<Sprite>(std::string(path), texture,
                                              RectInt{0, 0, texture->width(), texture->height()},
                                              pixelsPerUnit, pivot);
  }
  sprites_.emplace(key, sprite);
  return sprite;
}

const Sprite* TextureCache::CreateSprite(std::string name, std::shared_ptr<Texture> texture,
                                         RectInt rect, float pixelsPerUnit, Vector2 pivot) {
  if (texture != nullptr) {
    const RectInt whole{0, 0, texture->width(), texture->height()};
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                        rect.x + rect.width <= whole.width && rect.y + rect.height <= whole.height;
    if (!inside) {
      Log::Warning("Sprite " + name + ": region lies outside texture " + texture->name() +
                   "; using the whole texture");
      rect = whole;
    }
  }
  return &engine_.assets().Create<Sprite>(std::move(name), std::move(texture), rect, pixelsPerUnit,
                                          pivot);
}

}  // namespace engine
