/*
 * Keeps a texture's pixels in an RGBA surface and releases them together with any upload. Images
 * are copied into a surface and then take the same route as loaded files, through FromSurface. The
 * renderer fills in the upload and owner on drawing.
 */
#include "engine/render/sdl/SdlTexture.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

SdlTexture::SdlTexture(SDL_Surface* surface, std::string name)
    : Texture(surface->w, surface->h, std::move(name)), surface_(surface) {}

// Takes over the surface on every path, freeing it even when conversion fails, so callers must not
// use or free it afterwards.
std::shared_ptr<SdlTexture> SdlTexture::FromSurface(SDL_Surface* surface, std::string name) {
  if (surface == nullptr) {
    Log::Error("Unable to make texture " + name + ": no pixels");
    return nullptr;
  }
  SDL_Surface* rgba = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
      Log::Error("Unable to make texture " + name + ": " + SDL_GetError());
      return nullptr;
    }
  }
  return std::shared_ptr<SdlTexture>(new SdlTexture(rgba, std::move(name)));
}

SdlTexture::~SdlTexture() {
  // The renderer must drop its pointer to this texture before the memory goes. If the renderer
  // went first, both pointers are already null.
  if (owner_ != nullptr) {
    owner_->Forget(*this);
  }
  if (native_ != nullptr) {
    SDL_DestroyTexture(native_);
  }
  SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, std::string name) {
  if (image.empty()) {
    Log::Error("Unable to make texture " + name + ": the image is empty");
    return nullptr;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error("Unable to make texture " + name + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_LockSurface(surface);
  const std::size_t row = static_cast<std::size_t>(image.width()) * 4;
  // Copied row by row because SDL may pad rows, making the pitch larger than width * 4.
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(
        static_cast<std::uint8_t*>(surface->pixels) +
            static_cast<std::ptrdiff_t>(y) * surface->pitch,
        &image.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width())],
        row);
  }
  SDL_UnlockSurface(surface);
  return SdlTexture::FromSurface(surface, std::move(name));
}

}  // namespace engine
