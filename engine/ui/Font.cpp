/*
 * Opens a font file through SDL_ttf at the pixel sizes asked for and answers measuring and glyph
 * queries from the opened fonts. All of them go through FontAccess::At, which caches one TTF_Font
 * per pair of size and outline.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/sdl/SdlFont.h"

namespace engine {
namespace {

// Sizes come and go with screen sizes (a window being resized); past this many open sizes
// they are all closed and reopened on demand.
constexpr std::size_t kMaxOpenSizes = 48;
// Larger requests are clamped, so a measure at 2000 pixels is that of 1024.
constexpr int kMaxPixelSize = 1024;

}  // namespace

// Owns the opened fonts, keyed by pixel size and outline width.
struct Font::Faces {
  std::map<std::pair<int, int>, TTF_Font*> open;
  bool failed = false;

  ~Faces() { CloseAll(); }
  void CloseAll() {
    for (auto& [key, font] : open) {
      if (font != nullptr) {
        TTF_CloseFont(font);
      }
    }
    open.clear();
  }
};

Font::Font(std::string name, std::string path, int faceIndex, bool syntheticBold)
    : name_(std::move(name)),
      path_(std::move(path)),
      faceIndex_(faceIndex),
      syntheticBold_(syntheticBold),
      faces_(std::make_unique<Faces>()) {}

Font::~Font() = default;

// The returned font stays owned by the cache. A later call for a new size may close every cached
// font of this Font, so use the pointer at once and don't store it.
TTF_Font* FontAccess::At(const Font& font, int pixelSize, int outline) {
  if (TTF_WasInit() == 0) {
    return nullptr;
  }
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  outline = std::clamp(outline, 0, pixelSize);
  Font::Faces& faces = *font.faces_;
  const auto key = std::make_pair(pixelSize, outline);
  if (auto it = faces.open.find(key); it != faces.open.end()) {
    return it->second;
  }
  if (faces.open.size() >= kMaxOpenSizes) {
    faces.CloseAll();
  }
  TTF_Font* opened = TTF_OpenFontIndex(font.path_.c_str(), pixelSize, font.faceIndex_);
  if (opened == nullptr) {
    // A failure is not cached, so each call tries again, but it is logged once per Font.
    if (!faces.failed) {
      faces.failed = true;
      Log::Error("Unable to open font " + font.path_ + ": " + TTF_GetError());
    }
    return nullptr;
  }
  if (font.syntheticBold_) {
    TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
  }
  if (outline > 0) {
    TTF_SetFontOutline(opened, outline);
  }
  faces.open.emplace(key, opened);
  return opened;
}

int Font::LineHeight(int pixelSize) const {
  TTF_Font* f = FontAccess::At(*this, pixelSize, 0);
  return f != nullptr ? TTF_FontLineSkip(f) : 0;
}

int Font::MeasureWidth(std::string_view utf8, int pixelSize) const {
  TTF_Font* f = FontAccess::At(*this, pixelSize, 0);
  if (f == nullptr || utf8.empty()) {
    return 0;
  }
  int w = 0;
  int h = 0;
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  const std::string text(utf8);
  return TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 ? w : 0;
}

bool Font::HasGlyph(char32_t codePoint) const {
  // Which glyphs a face has does not depend on the size; 16 is also the size FontRegistry::Load
  // opens, so it is usually cached.
  TTF_Font* f = FontAccess::At(*this, 16, 0);
  return f != nullptr && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint)) != 0;
}

}  // namespace engine
