/*
 * Holds pixels in one row-by-row array and moves them to and from files through SDL surfaces.
 * Pixel (x, y) sits at y * width + x, and At and Set check the range before using that index.
 * Saving wraps the array in a surface without copying it; loading converts whatever the file holds
 * to RGBA and copies it in.
 */
#include "engine/render/Image.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

// A negative size counts as 0, and either side being 0 gives an empty image.
Image::Image(int width, int height, Color32 fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

Color32 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return {};
  }
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Image::Set(int x, int y, Color32 c) {
  // Writes outside the image are dropped, so callers can draw past the edges.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return;
  }
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = c;
}

bool Image::SavePng(const std::string& path) const {
  if (empty()) {
    Log::Error("Unable to save an empty image: " + path);
    return false;
  }
  // SDL only reads the pixels here; the cast does not let it write them.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels_.data()), width_, height_, 32,
                                         width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error("Unable to save image " + path + ": " + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) {
    Log::Error("Unable to save image " + path + ": " + IMG_GetError());
  }
  // Frees only the surface; the pixels still belong to this image.
  SDL_FreeSurface(surface);
  return ok;
}

// out is assigned only at the end, so a failed load leaves it as it was.
bool Image::Load(const std::string& path, Image& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    Log::Error("Unable to load image " + path + ": " + IMG_GetError());
    return false;
  }
  // RGBA32 puts the bytes in the order r, g, b, a on any platform, which matches Color32.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    Log::Error("Unable to read image " + path + ": " + SDL_GetError());
    return false;
  }
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch can be larger than width * 4, with padding after
  // each row.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w)],
                static_cast<const std::uint8_t*>(rgba->pixels) +
                    static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  out = std::move(image);
  return true;
}

}  // namespace engine
