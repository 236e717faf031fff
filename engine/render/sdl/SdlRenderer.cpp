/*
 * Draws through SDL and tracks which textures are uploaded to this renderer. Rectangles and
 * vertices arrive with y up and are flipped against a stored target height, which is refreshed
 * only by Clear, so a frame should begin there after a resize. Upload and Forget keep a texture's
 * owner and the upload list in step, so that whichever of texture and renderer goes first, the
 * native texture is destroyed once.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlTexture.h"

namespace engine {
namespace {

// Clamps first, so out-of-range channels saturate instead of wrapping; 0.5 gives 127.5, which
// rounds to 128.
Uint8 ToByte(float channel) {
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* native) : native_(native) {
  // Read here as well as in Clear, so that drawing before the first Clear already has a height to
  // flip against.
  outputHeight_ = outputSize().height;
}

SdlRenderer::~SdlRenderer() {
  // SDL frees every texture with its renderer; make sure none is freed a second time later.
  for (SdlTexture* texture : uploaded_) {
    SDL_DestroyTexture(texture->native_);
    texture->native_ = nullptr;
    // With both pointers null, a texture that outlives the renderer neither calls back into it nor
    // destroys the upload again. Its surface remains, so another renderer can still upload it.
    texture->owner_ = nullptr;
  }
  if (native_ != nullptr) {
    SDL_DestroyRenderer(native_);
  }
}

ScreenSize SdlRenderer::outputSize() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(native_, &w, &h);
  return {w, h};
}

void SdlRenderer::Clear(Color color) {
  outputHeight_ = outputSize().height;
  // Lifts any clip left from earlier drawing, which would otherwise cut the new frame.
  SDL_RenderSetClipRect(native_, nullptr);
  SDL_SetRenderDrawBlendMode(native_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(native_, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                         ToByte(color.a));
  SDL_RenderClear(native_);
}

// Returns the existing upload when this renderer owns the texture, and that is null if the upload
// failed before. Otherwise it takes the texture over, so two renderers drawing it in turn upload
// it again at each switch.
SDL_Texture* SdlRenderer::Upload(SdlTexture& texture) {
  if (texture.owner_ == this) {
    return texture.native_;
  }
  if (texture.owner_ != nullptr) {
    // The old owner must drop its pointer first, or its destructor would later destroy an upload
    // that is no longer its own.
    texture.owner_->Forget(texture);
    SDL_DestroyTexture(texture.native_);
    texture.native_ = nullptr;
  }
  texture.owner_ = this;
  uploaded_.push_back(&texture);
  texture.native_ = SDL_CreateTextureFromSurface(native_, texture.surface_);
  if (texture.native_ == nullptr) {
    // Stays owned with no upload, so a broken texture is reported once, not every frame.
    Log::Error("Unable to upload texture " + texture.name() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.native_, SDL_BLENDMODE_BLEND);
  // A new upload starts unmodulated. Values remembered from another renderer's upload would make
  // DrawTexture skip calls it needs.
  texture.modR_ = texture.modG_ = texture.modB_ = texture.modA_ = 255;
  return texture.native_;
}

// Only breaks the link; the native texture is left for the caller to destroy.
void SdlRenderer::Forget(SdlTexture& texture) {
  std::erase(uploaded_, &texture);
  texture.owner_ = nullptr;
}

void SdlRenderer::DrawTexture(const Texture& texture, const RectInt& source, const ScreenRect& dest,
                              const DrawParams& params) {
  if (dest.width <= 0.0f || dest.height <= 0.0f || source.width <= 0 || source.height <= 0) {
    return;
  }
  // Every Texture is an SdlTexture (its constructor admits no other); uploading changes only
  // the cached upload, not the pixels.
  auto& sdlTexture = const_cast<SdlTexture&>(static_cast<const SdlTexture&>(texture));
  SDL_Texture* native = Upload(sdlTexture);
  if (native == nullptr) {
    return;
  }
  const Uint8 r = ToByte(params.tint.r);
  const Uint8 g = ToByte(params.tint.g);
  const Uint8 b = ToByte(params.tint.b);
  const Uint8 a = ToByte(params.tint.a);
  // Tested after rounding, so an alpha below about 0.002 also draws nothing.
  if (a == 0) {
    return;
  }
  if (r != sdlTexture.modR_ || g != sdlTexture.modG_ || b != sdlTexture.modB_) {
    SDL_SetTextureColorMod(native, r, g, b);
    sdlTexture.modR_ = r;
    sdlTexture.modG_ = g;
    sdlTexture.modB_ = b;
  }
  if (a != sdlTexture.modA_) {
    SDL_SetTextureAlphaMod(native, a);
    sdlTexture.modA_ = a;
  }
  const SDL_Rect src{source.x, source.y, source.width, source.height};
  // SDL wants the top edge measured downwards: on a target 600 high, y 100 with height 50 gives
  // 600 - 150 = 450.
  const SDL_FRect dst{dest.x, static_cast<float>(outputHeight_) - (dest.y + dest.height),
                      dest.width, dest.height};
  if (params.angle == 0.0f && !params.flipX && !params.flipY) {
    SDL_RenderCopyF(native_, native, &src, &dst);
    return;
  }
  // The pivot is measured up from the bottom of dest, SDL's centre down from its top: pivot y 10
  // in a height of 50 becomes 40.
  const SDL_FPoint center{params.pivot.x, dest.height - params.pivot.y};
  const int flip =
      (params.flipX ? SDL_FLIP_HORIZONTAL : 0) | (params.flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise on its y-down target; the engine turns counter-clockwise with y up.
  SDL_RenderCopyExF(native_, native, &src, &dst, -static_cast<double>(params.angle), &center,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawGeometry(const Texture* texture, std::span<const GeometryVertex> vertices,
                               std::span<const int> indices) {
  if (vertices.empty() || indices.size() < 3) {
    return;
  }
  SDL_Texture* native = nullptr;
  if (texture != nullptr) {
    auto& sdlTexture = const_cast<SdlTexture&>(static_cast<const SdlTexture&>(*texture));
    native = Upload(sdlTexture);
    if (native == nullptr) {
      return;
    }
    // The vertices carry the tint: drop any modulation left by DrawTexture.
    if (sdlTexture.modR_ != 255 || sdlTexture.modG_ != 255 || sdlTexture.modB_ != 255) {
      SDL_SetTextureColorMod(native, 255, 255, 255);
      sdlTexture.modR_ = sdlTexture.modG_ = sdlTexture.modB_ = 255;
    }
    if (sdlTexture.modA_ != 255) {
      SDL_SetTextureAlphaMod(native, 255);
      sdlTexture.modA_ = 255;
    }
  } else {
    // Without a texture SDL blends geometry by the renderer's draw mode, which Clear leaves at
    // none.
    SDL_SetRenderDrawBlendMode(native_, SDL_BLENDMODE_BLEND);
  }
  geometry_.clear();
  const float height = static_cast<float>(outputHeight_);
  for (const GeometryVertex& v : vertices) {
    geometry_.push_back(SDL_Vertex{
        SDL_FPoint{v.position.x, height - v.position.y},
        SDL_Color{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
        // SDL refuses texture coordinates a rounding error outside 0..1.
        SDL_FPoint{std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)}});
  }
  // Indices that don't complete a triangle are dropped: 8 indices draw 6, as two triangles. One
  // index out of range among those used abandons the whole call.
  const int count = static_cast<int>(indices.size() - indices.size() % 3);
  for (int i = 0; i < count; ++i) {
    if (indices[static_cast<std::size_t>(i)] < 0 ||
        indices[static_cast<std::size_t>(i)] >= static_cast<int>(geometry_.size())) {
      Log::Error("DrawGeometry: vertex index out of range");
      return;
    }
  }
  if (SDL_RenderGeometry(native_, native, geometry_.data(), static_cast<int>(geometry_.size()),
                         indices.data(), count) != 0) {
    Log::Error(std::string("Unable to draw geometry: ") + SDL_GetError());
  }
}

void SdlRenderer::FillRect(const ScreenRect& rect, Color color) {
  if (rect.width <= 0.0f || rect.height <= 0.0f) {
    return;
  }
  SDL_SetRenderDrawBlendMode(native_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(native_, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                         ToByte(color.a));
  const SDL_FRect r{rect.x, static_cast<float>(outputHeight_) - (rect.y + rect.height), rect.width,
                    rect.height};
  SDL_RenderFillRectF(native_, &r);
}

void SdlRenderer::SetClipRect(const ScreenRect* rect) {
  if (rect == nullptr) {
    SDL_RenderSetClipRect(native_, nullptr);
    return;
  }
  // Edges are rounded outwards separately, so no partly covered pixel is lost: x 10.6 with width
  // 5.8 spans 10 to 17, 7 pixels, where rounding the width alone would give 6.
  const int x0 = static_cast<int>(std::floor(rect->x));
  const int x1 = static_cast<int>(std::ceil(rect->x + rect->width));
  const int top =
      static_cast<int>(std::floor(static_cast<float>(outputHeight_) - (rect->y + rect->height)));
  const int bottom = static_cast<int>(std::ceil(static_cast<float>(outputHeight_) - rect->y));
  const SDL_Rect clip{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  SDL_RenderSetClipRect(native_, &clip);
}

// Reads into a local image, so out is untouched on failure. Call it before Present, after which
// SDL no longer guarantees the drawn contents.
bool SdlRenderer::ReadPixels(Image& out) {
  const ScreenSize size = outputSize();
  Image image(size.width, size.height);
  if (image.empty() || SDL_RenderReadPixels(native_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            image.pixels().data(), size.width * 4) != 0) {
    Log::Error(std::string("Unable to read the screen's pixels: ") + SDL_GetError());
    return false;
  }
  out = std::move(image);
  return true;
}

void SdlRenderer::Present() {
  SDL_RenderPresent(native_);
}

}  // namespace engine
