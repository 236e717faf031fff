#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Which script a font is for. SDL_ttf has no fallback between fonts: a label shows only the
// glyphs of its own font, so Chinese text needs the Chinese font (which also has Latin glyphs).
enum class FontRole { Latin, Chinese };

// One typeface (a face of a font file, regular or bold) usable at any pixel size. Fonts belong
// to the FontRegistry and live as long as it does.
class Font {
 public:
  Font(std::string name, std::string path, int faceIndex, bool syntheticBold);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int faceIndex() const { return faceIndex_; }

  // Pixel measures at a size; 0 when the font cannot be opened.
  int LineHeight(int pixelSize) const;
  int MeasureWidth(std::string_view utf8, int pixelSize) const;
  // Whether the face has a glyph for the code point.
  bool HasGlyph(char32_t codePoint) const;

 private:
  friend struct FontAccess;
  struct Faces;

  std::string name_;
  std::string path_;
  int faceIndex_;
  bool syntheticBold_;
  std::unique_ptr<Faces> faces_;
};

}  // namespace engine
