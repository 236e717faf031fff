#pragma once

// Engine-internal: only engine source files include this (it brings in SDL).
#include <vector>

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace engine {

class SdlTexture;

// The Renderer over an SDL_Renderer, which it owns. Textures are uploaded on first draw and
// released when either the texture or this renderer goes away.
class SdlRenderer final : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* native);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  SDL_Renderer* native() const { return native_; }

  ScreenSize outputSize() const override;
  void Clear(Color color) override;
  void DrawTexture(const Texture& texture, const RectInt& source, const ScreenRect& dest,
                   const DrawParams& params) override;
  void DrawGeometry(const Texture* texture, std::span<const GeometryVertex> vertices,
                    std::span<const int> indices) override;
  void FillRect(const ScreenRect& rect, Color color) override;
  void SetClipRect(const ScreenRect* rect) override;
  bool ReadPixels(Image& out) override;

  // Sends the queued draws to the target (and shows them, for a window).
  void Present();

 private:
  friend class SdlTexture;
  SDL_Texture* Upload(SdlTexture& texture);
  void Forget(SdlTexture& texture);

  SDL_Renderer* native_;
  std::vector<SdlTexture*> uploaded_;
  int outputHeight_ = 0;
  std::vector<SDL_Vertex> geometry_;  // reused by DrawGeometry
};

}  // namespace engine
