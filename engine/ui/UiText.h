#pragma once

#include <memory>
#include <string>

#include "engine/render/ScreenRect.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Font;
class Texture;

// A text label: UTF-8 text ("\n" breaks a line) in a font at a size (canvas units), a colour,
// aligned in its rectangle nine ways, wrapped to the rectangle's width (on by default; breaks
// at spaces and around Chinese characters), optionally outlined. Text that does not fit runs
// over the rectangle's edges.
//
// The label draws one texture, rendered at the screen's pixel size. It is rendered again only
// when something it shows changes: the text, font, size, alignment, wrap width (the rectangle's
// width, when wrapping), colour (not its alpha, which tints), outline, line spacing or canvas
// scale. The font can be swapped at any time (Latin for English, Chinese for Chinese).
// A label is not a raycast target unless told: a score over the play field lets touches through.
class UiText : public UiGraphic {
 public:
  struct Outline {
    float width = 0.0f;  // canvas units; 0 for none
    Color color = Color::Black();
    bool operator==(const Outline&) const = default;
  };

  UiText();
  ~UiText() override;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Null: the registry's regular Latin font.
  const Font* font() const { return font_; }
  void SetFont(const Font* font);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  const Outline& outline() const { return outline_; }
  void SetOutline(Outline outline) { outline_ = outline; }

  // Textures rendered so far (for tests and statistics).
  int renderCount() const { return renderCount_; }
  // The last rendered text's size in canvas units.
  Vector2 renderedSize() const;
  // Where a caret after the last character stands, as of the last draw: screen pixels.
  ScreenRect caretRect(float widthPixels) const;

  void Draw(UiDrawContext& context, const UiRect& rect) override;

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    int pixelSize = 0;
    int wrapWidth = 0;
    float alignX = 0.0f;
    float lineSpacing = 1.0f;
    float r = 0, g = 0, b = 0;
    int outline = 0;
    Color outlineColor;
    bool operator==(const Key&) const = default;
  };
  struct Rendered;

  std::string text_;
  const Font* font_ = nullptr;
  float fontSize_ = 40.0f;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;
  Outline outline_;

  std::unique_ptr<Rendered> rendered_;
  int renderCount_ = 0;
  bool reportedNoFont_ = false;
};

}  // namespace engine
