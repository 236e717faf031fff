/*
 * Turns a string into one texture plus the line metrics that a label needs to place it and its
 * caret. Render opens the fonts, has BreakLines split and wrap the text, and measures each line to
 * size the surface. It then blends the lines in from top to bottom, outline before fill, and makes
 * the texture from the result. Wrapping and measuring both use the font without outline, and the
 * outline's margin is added around the whole block afterwards.
 */
#include "engine/ui/sdl/TextRasterizer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/sdl/SdlFont.h"

namespace engine {
namespace {

// Copies the view because SDL_ttf wants a terminated string. A failed measurement counts as width
// 0.
int Width(TTF_Font* font, std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  const std::string s(text);
  int w = 0;
  int h = 0;
  return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') {
    s.remove_suffix(1);
  }
  return s;
}

// Pieces a line may break after: a word with its trailing spaces, or one Chinese character.
std::vector<std::string_view> Tokens(std::string_view paragraph) {
  // The tokens joined together give the paragraph back, spaces included: "ab  cd你" becomes "ab  ",
  // "cd" and "你".
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  std::size_t i = 0;
  bool inSpaces = false;
  while (i < paragraph.size()) {
    const std::size_t at = i;
    const char32_t c = Utf8::Next(paragraph, i);
    if (Utf8::IsCjk(c)) {
      if (at > start) {
        tokens.push_back(paragraph.substr(start, at - start));
      }
      tokens.push_back(paragraph.substr(at, i - at));
      start = i;
      inSpaces = false;
      continue;
    }
    if (c == U' ') {
      inSpaces = true;
    } else if (inSpaces) {
      tokens.push_back(paragraph.substr(start, at - start));
      start = at;
      inSpaces = false;
    }
  }
  if (start < paragraph.size()) {
    tokens.push_back(paragraph.substr(start));
  }
  return tokens;
}

// Greedy fill: each token joins the current line while it fits, otherwise the line is closed and
// the token starts the next one.
void WrapParagraph(TTF_Font* font, std::string_view paragraph, int width,
                   std::vector<std::string>& lines) {
  std::string line;
  for (std::string_view token : Tokens(paragraph)) {
    const std::string candidate = line + std::string(token);
    // Trailing spaces don't count, since they are trimmed when the line is stored; a space at the
    // edge forces no break.
    if (Width(font, TrimRight(candidate)) <= width) {
      line = candidate;
      continue;
    }
    if (!line.empty()) {
      lines.emplace_back(TrimRight(line));
      line.clear();
    }
    // A piece wider than a whole line goes in by characters.
    if (Width(font, TrimRight(token)) > width) {
      std::size_t i = 0;
      while (i < token.size()) {
        const std::size_t at = i;
        Utf8::Next(token, i);
        const std::string next = line + std::string(token.substr(at, i - at));
        // The empty check puts at least one character on a line, even when width is smaller than
        // that character. The last part stays in line, so following tokens can still join it.
        if (!line.empty() && Width(font, TrimRight(next)) > width) {
          lines.emplace_back(TrimRight(line));
          line = std::string(token.substr(at, i - at));
        } else {
          line = next;
        }
      }
    } else {
      line = std::string(token);
    }
  }
  // Runs for an empty paragraph too, which keeps blank lines in the text.
  lines.emplace_back(TrimRight(line));
}

Uint8 ToByte(float c) {
  return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Source over destination, both RGBA32 and not premultiplied.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int dx, int dy) {
  for (int y = 0; y < src->h; ++y) {
    const int ty = y + dy;
    if (ty < 0 || ty >= dst->h) {
      continue;
    }
    const auto* s =
        static_cast<const Uint8*>(src->pixels) + static_cast<std::ptrdiff_t>(y) * src->pitch;
    auto* d = static_cast<Uint8*>(dst->pixels) + static_cast<std::ptrdiff_t>(ty) * dst->pitch;
    for (int x = 0; x < src->w; ++x) {
      const int tx = x + dx;
      if (tx < 0 || tx >= dst->w) {
        continue;
      }
      const Uint8* sp = s + static_cast<std::ptrdiff_t>(x) * 4;
      Uint8* dp = d + static_cast<std::ptrdiff_t>(tx) * 4;
      const float sa = static_cast<float>(sp[3]) / 255.0f;
      // Besides saving work, this keeps oa above zero for the division below.
      if (sa <= 0.0f) {
        continue;
      }
      const float da = static_cast<float>(dp[3]) / 255.0f;
      const float oa = sa + da * (1.0f - sa);
      for (int k = 0; k < 3; ++k) {
        // Colours are weighted by alpha and divided by the combined alpha, as the surface is not
        // premultiplied. Over an empty pixel (da 0) the source colour stays unchanged, so soft
        // glyph edges don't darken; 200 at half alpha over an opaque 100 gives 150.
        const float c =
            (static_cast<float>(sp[k]) * sa + static_cast<float>(dp[k]) * da * (1.0f - sa)) / oa;
        dp[k] = static_cast<Uint8>(std::clamp(c + 0.5f, 0.0f, 255.0f));
      }
      dp[3] = static_cast<Uint8>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
    }
  }
}

// Converts to RGBA32 because BlendOver reads bytes in that order. The caller frees the surface;
// null means SDL failed.
SDL_Surface* RenderLine(TTF_Font* font, const std::string& line, Color color) {
  SDL_Surface* raw = TTF_RenderUTF8_Blended(
      font, line.c_str(), SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), 255});
  if (raw == nullptr) {
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

}  // namespace

std::vector<std::string> TextRasterizer::BreakLines(std::string_view text,
                                                    const TextRasterStyle& style) {
  std::vector<std::string> lines;
  TTF_Font* font =
      style.font != nullptr ? FontAccess::At(*style.font, style.pixelSize, 0) : nullptr;
  std::size_t start = 0;
  // The <= matters: "a\n" gives "a" and an empty last line, and empty text gives one empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') {
      paragraph.remove_suffix(1);
    }
    // Without a font nothing can be measured, so only the hard breaks apply.
    if (font != nullptr && style.wrapWidth > 0) {
      WrapParagraph(font, paragraph, style.wrapWidth, lines);
    } else {
      lines.emplace_back(paragraph);
    }
    start = end + 1;
  }
  return lines;
}

bool TextRasterizer::Render(std::string_view text, const TextRasterStyle& style,
                            TextRasterResult& out) {
  out = TextRasterResult{};
  if (style.font == nullptr) {
    return false;
  }
  TTF_Font* font = FontAccess::At(*style.font, style.pixelSize, 0);
  TTF_Font* outlineFont =
      style.outline > 0 ? FontAccess::At(*style.font, style.pixelSize, style.outline) : nullptr;
  // A missing outline font fails the whole render, leaving out empty.
  if (font == nullptr || (style.outline > 0 && outlineFont == nullptr)) {
    return false;
  }
  const int pad = style.outline > 0 ? style.outline : 0;
  // Set before the empty-text return, so a label without text still has a caret height.
  out.lineHeight = TTF_FontHeight(font);
  out.lineSkip =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(font)) *
                                               std::max(0.1f, style.lineSpacing))));
  if (text.empty()) {
    return true;
  }
  TextRasterStyle measure = style;
  // The outline takes pad pixels on both sides: a wrap width of 200 with outline 2 leaves 196 for
  // the glyphs.
  measure.wrapWidth = style.wrapWidth > 0 ? std::max(1, style.wrapWidth - 2 * pad) : 0;
  const std::vector<std::string> lines = BreakLines(text, measure);
  int widest = 0;
  for (const std::string& line : lines) {
    out.lineWidths.push_back(Width(font, line));
    widest = std::max(widest, out.lineWidths.back());
  }
  const int count = static_cast<int>(lines.size());
  out.width = widest + 2 * pad;
  // Line tops are lineSkip apart, and the last line needs its full height: 3 lines with skip 30,
  // height 40 and pad 2 make 60 + 40 + 4 = 104.
  out.height = (count - 1) * out.lineSkip + out.lineHeight + 2 * pad;
  for (int i = 0; i < count; ++i) {
    // Shorter lines shift within the widest one: widths 60 and 100, centred with pad 2, put the
    // shorter at 2 + 20 = 22.
    out.lineOffsets.push_back(
        pad + static_cast<int>(std::lround(static_cast<float>(widest - out.lineWidths[i]) *
                                           std::clamp(style.alignX, 0.0f, 1.0f))));
  }
  // Text of blank lines succeeds with metrics but no texture.
  if (widest == 0) {
    return true;
  }
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (target == nullptr) {
    Log::Error(std::string("Unable to make a text surface: ") + SDL_GetError());
    // Drops the metrics already filled in, so a failure doesn't look like laid-out text.
    out = TextRasterResult{};
    return false;
  }
  SDL_FillRect(target, nullptr, 0);
  for (int i = 0; i < count; ++i) {
    const int offset = out.lineOffsets[i];
    if (lines[i].empty()) {
      continue;
    }
    const int top = pad + i * out.lineSkip;
    if (outlineFont != nullptr) {
      if (SDL_Surface* o = RenderLine(outlineFont, lines[i], style.outlineColor)) {
        // The outlined rendering is larger by the outline's width on each side, so it starts pad
        // pixels earlier to sit centred behind the fill.
        BlendOver(o, target, offset - pad, top - pad);
        SDL_FreeSurface(o);
      }
    }
    if (SDL_Surface* fill = RenderLine(font, lines[i], style.color)) {
      BlendOver(fill, target, offset, top);
      SDL_FreeSurface(fill);
    }
  }
  out.texture = SdlTexture::FromSurface(target, "text");
  return out.texture != nullptr;
}

}  // namespace engine
