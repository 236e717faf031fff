#pragma once

// Engine-internal: only engine source files include this (it brings in SDL_ttf).
#include <SDL_ttf.h>

#include "engine/ui/Font.h"

namespace engine {

// The SDL_ttf font of a Font at a pixel size, drawn with an outline of that many pixels
// (0: none). Null, with one log line per font, when the file cannot be opened.
struct FontAccess {
  static TTF_Font* At(const Font& font, int pixelSize, int outline);
};

}  // namespace engine
