/*
 * Draws a label from one cached texture and works out where a text caret belongs. The setters just
 * store values; Draw gathers what shapes the pixels into a Key and calls TextRasterizer when that
 * Key differs from the cached one. It then places the texture in the rectangle, records the caret
 * and draws with the tint. renderedSize and caretRect read what the last Draw stored, so a setter
 * call shows in them after the next Draw.
 */
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/sdl/TextRasterizer.h"

namespace engine {

struct UiText::Rendered {
  Key key;
  TextRasterResult result;
  float scale = 1.0f;
  ScreenRect caret;  // x, y (bottom), 0, line height: where the last draw ended
};

UiText::UiText() : UiGraphic(false) {}

// Defined here because unique_ptr needs the complete Rendered type to delete it.
UiText::~UiText() = default;

void UiText::SetText(std::string text) {
  text_ = std::move(text);
}

void UiText::SetFont(const Font* font) {
  font_ = font;
}

void UiText::SetFontSize(float size) {
  // NaN and infinity keep the old size.
  fontSize_ = std::isfinite(size) ? std::max(1.0f, size) : fontSize_;
}

void UiText::SetLineSpacing(float spacing) {
  lineSpacing_ = std::isfinite(spacing) ? std::clamp(spacing, 0.1f, 10.0f) : lineSpacing_;
}

Vector2 UiText::renderedSize() const {
  if (rendered_ == nullptr || rendered_->scale <= 0.0f) {
    return {};
  }
  // Texture pixels back to canvas units, outline margin included.
  return {static_cast<float>(rendered_->result.width) / rendered_->scale,
          static_cast<float>(rendered_->result.height) / rendered_->scale};
}

ScreenRect UiText::caretRect(float widthPixels) const {
  if (rendered_ == nullptr) {
    return {};
  }
  ScreenRect r = rendered_->caret;
  r.width = widthPixels;
  return r;
}

void UiText::Draw(UiDrawContext& context, const UiRect& rect) {
  const Font* font = font_;
  if (font == nullptr && context.fonts != nullptr) {
    font = context.fonts->Get(FontRole::Latin);
  }
  if (font == nullptr) {
    if (!reportedNoFont_) {
      reportedNoFont_ = true;
      Log::Error("No font for text " + gameObject().name() + ": load the FontRegistry first");
    }
    return;
  }
  const ScreenRect box = context.ToScreen(rect);
  const Color color = this->color();
  Key key;
  key.text = text_;
  key.font = font;
  key.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * context.scale)));
  // 0 means no wrapping, so a wrapping label asks for at least 1 pixel.
  key.wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::floor(box.width + 0.5f))) : 0;
  key.alignX = HorizontalFraction(alignment_);
  key.lineSpacing = lineSpacing_;
  key.r = color.r;
  key.g = color.g;
  key.b = color.b;
  key.outline = outline_.width > 0.0f
                    ? std::max(1, static_cast<int>(std::lround(outline_.width * context.scale)))
                    : 0;
  // Without an outline the colour stays neutral, so changing it costs no new texture.
  key.outlineColor = key.outline > 0 ? outline_.color : Color{};
  if (rendered_ == nullptr || !(rendered_->key == key)) {
    auto next = std::make_unique<Rendered>();
    TextRasterStyle style;
    style.font = font;
    style.pixelSize = key.pixelSize;
    style.color = {color.r, color.g, color.b, 1.0f};
    style.outline = key.outline;
    style.outlineColor = key.outlineColor;
    style.alignX = key.alignX;
    style.wrapWidth = key.wrapWidth;
    style.lineSpacing = key.lineSpacing;
    TextRasterizer::Render(text_, style, next->result);
    next->key = std::move(key);
    rendered_ = std::move(next);
    ++renderCount_;
    if (context.textRenders != nullptr) {
      ++*context.textRenders;
    }
  }
  // Refreshed even when the texture is reused: two scales can round to equal keys, and
  // renderedSize must divide by the current one.
  rendered_->scale = context.scale;
  const TextRasterResult& r = rendered_->result;
  const float hx = HorizontalFraction(alignment_);
  const float vy = VerticalFraction(alignment_);
  const float pad = static_cast<float>(rendered_->key.outline);
  if (r.lineWidths.empty()) {
    // Nothing to show; the caret still stands where the first character would.
    const float h = static_cast<float>(r.lineHeight);
    rendered_->caret = {std::round(box.x + box.width * hx),
                        std::round(box.y + (box.height - h) * vy), 0.0f, h};
    return;
  }
  const float w = static_cast<float>(r.width);
  const float h = static_cast<float>(r.height);
  // Aligns the text without its outline margin, then steps back by pad. Centred in a box at x 100,
  // 200 wide, with w 84 and pad 2: 100 + (200 - 80) * 0.5 - 2 = 158, so the glyphs start at 160.
  const float x = std::round(box.x + (box.width - (w - 2.0f * pad)) * hx - pad);
  const float y = std::round(box.y + (box.height - (h - 2.0f * pad)) * vy - pad);
  const auto last = r.lineWidths.size() - 1;
  // Screen y grows upward, so lines count down from the texture's top edge, y + h. lineOffsets
  // already includes pad, hence no pad in the caret's x.
  const float lastTop = y + h - pad - static_cast<float>(last) * static_cast<float>(r.lineSkip);
  rendered_->caret = {x + static_cast<float>(r.lineOffsets[last] + r.lineWidths[last]),
                      lastTop - static_cast<float>(r.lineHeight), 0.0f,
                      static_cast<float>(r.lineHeight)};
  if (r.texture == nullptr) {
    return;
  }
  const Color tint = stateTint();
  DrawParams params;
  // The texture is rendered opaque; alpha comes in here, so a fade reuses it.
  params.tint = {tint.r, tint.g, tint.b, color.a * tint.a};
  context.renderer.DrawTexture(*r.texture, RectInt{0, 0, r.width, r.height}, {x, y, w, h}, params);
}

}  // namespace engine
