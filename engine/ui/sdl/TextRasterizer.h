#pragma once

// Engine-internal: only engine source files include this.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Font;
class Texture;

// How a text label's texture is made.
struct TextRasterStyle {
  const Font* font = nullptr;
  int pixelSize = 16;
  Color color = Color::White();  // alpha is ignored: the label's alpha tints the texture
  int outline = 0;               // pixels
  Color outlineColor = Color::Black();
  float alignX = 0.0f;  // 0 left, 0.5 centre, 1 right: where short lines sit
  int wrapWidth = 0;    // pixels; 0 never wraps
  float lineSpacing = 1.0f;
};

struct TextRasterResult {
  std::shared_ptr<Texture> texture;  // null for empty text
  std::vector<int> lineOffsets;      // x of each line's first glyph in the texture
  std::vector<int> lineWidths;
  int lineSkip = 0;    // pixels from one line's top to the next
  int lineHeight = 0;  // pixels of one line
  int width = 0;
  int height = 0;
};

// Lays UTF-8 text out in lines ("\n" breaks; with a wrap width, lines break at spaces and
// around Chinese characters, and a word too long for a line breaks between characters) and
// renders it, anti-aliased, into one texture.
struct TextRasterizer {
  static std::vector<std::string> BreakLines(std::string_view text, const TextRasterStyle& style);
  // False (result empty) when the font cannot be used.
  static bool Render(std::string_view text, const TextRasterStyle& style, TextRasterResult& out);
};

}  // namespace engine
