#pragma once

// Engine-internal: only engine source files include this (it brings in SDL).
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/render/Texture.h"

namespace engine {

class SdlRenderer;

// A texture's pixels as an SDL surface (RGBA), plus its upload on the renderer that drew it last.
class SdlTexture final : public Texture {
 public:
  // Takes the surface; null (with a log line) when it is null or cannot be converted.
  static std::shared_ptr<SdlTexture> FromSurface(SDL_Surface* surface, std::string name);
  ~SdlTexture() override;

  SDL_Surface* surface() const { return surface_; }

 private:
  friend class SdlRenderer;
  SdlTexture(SDL_Surface* surface, std::string name);

  SDL_Surface* surface_;
  // The upload and the renderer that owns it; the renderer clears both when it goes first.
  SDL_Texture* native_ = nullptr;
  SdlRenderer* owner_ = nullptr;
  // The colour and alpha modulation last set on native_, to skip redundant calls.
  Uint8 modR_ = 255;
  Uint8 modG_ = 255;
  Uint8 modB_ = 255;
  Uint8 modA_ = 255;
};

}  // namespace engine
