/*
 * Draws a sprite or a plain coloured rectangle, whole, in nine slices or partly filled. Draw
 * converts the element's rectangle from canvas units to screen pixels, drops cases with nothing to
 * show, and hands the rest to one helper per look. The helpers take pixel rectangles with y up,
 * while sprite and texture rows run downwards, so the sliced and radial paths flip the vertical
 * axis. Edges are rounded to whole pixels before drawing, and the tint is the graphic's colour
 * times its state tint.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {
namespace {

// Whole pixels: neighbouring pieces share their edges, so nine slices never leave a seam.
ScreenRect Snap(float x0, float y0, float x1, float y1) {
  // The edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21, a width of 11, and a
  // neighbour that starts at 20.6 also starts at 21.
  const float l = std::round(x0);
  const float b = std::round(y0);
  return {l, b, std::round(x1) - l, std::round(y1) - b};
}

ScreenRect Snap(const ScreenRect& r) {
  return Snap(r.x, r.y, r.x + r.width, r.y + r.height);
}

// The point where a ray from the rectangle's centre, at angle (radians clockwise from straight
// up), leaves the rectangle.
Vector2 EdgePoint(const ScreenRect& r, float angle) {
  const float hw = r.width * 0.5f;
  const float hh = r.height * 0.5f;
  const float dx = std::sin(angle);
  const float dy = std::cos(angle);
  // Distance along the ray to the vertical sides, and below to the horizontal ones; the nearer is
  // where it leaves. A ray almost parallel to a pair of sides gets a huge distance instead of a
  // division by zero.
  const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
  const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
  const float t = std::min(tx, ty);
  return {r.x + hw + dx * t, r.y + hh + dy * t};
}

}  // namespace

void UiImage::SetBorder(Border border) {
  // Negative widths become 0, and so does NaN, because std::max keeps its first argument when the
  // comparison fails. The slicing code relies on borders that are not negative.
  border_ = {std::max(0.0f, border.left), std::max(0.0f, border.bottom),
             std::max(0.0f, border.right), std::max(0.0f, border.top)};
}

void UiImage::SetFillAmount(float amount) {
  // NaN is tested first because std::clamp would let it through.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize() {
  const Sprite* s = activeSprite();
  RectTransform* rt = rectTransform();
  if (s == nullptr || rt == nullptr) {
    return;
  }
  const Vector2 size = s->size();
  const Vector2 span{rt->anchorMax().x - rt->anchorMin().x, rt->anchorMax().y - rt->anchorMin().y};
  // Only an element whose anchors coincide on both axes is resized; with the anchors apart on
  // either axis the call changes nothing.
  if (span.x == 0.0f && span.y == 0.0f) {
    rt->SetSizeDelta(size);
  }
}

void UiImage::Draw(UiDrawContext& context, const UiRect& rect) {
  const Sprite* s = activeSprite();
  const ScreenRect dest = context.ToScreen(rect);
  if (dest.width <= 0.0f || dest.height <= 0.0f || drawColor().a <= 0.0f) {
    return;
  }
  // A sprite without a texture is treated as no sprite, so the helpers below may use the texture
  // of a sprite they get without checking it.
  if (s != nullptr && s->texture() == nullptr) {
    s = nullptr;
  }
  switch (type_) {
    case Type::Simple:
      DrawSimple(context, dest, s);
      return;
    case Type::Sliced:
      // Without a sprite there are no corners to keep, so the panel is one plain rectangle; border
      // and fillCenter then have no effect.
      if (s != nullptr) {
        DrawSliced(context, dest, *s);
      } else {
        DrawSimple(context, dest, nullptr);
      }
      return;
    case Type::Filled:
      // Empty and full are settled here, so the horizontal and radial helpers see only fractions
      // strictly between 0 and 1.
      if (fillAmount_ <= 0.0f) {
        return;
      }
      if (fillAmount_ >= 1.0f) {
        DrawSimple(context, dest, s);
      } else if (fillMethod_ == FillMethod::Horizontal) {
        DrawHorizontal(context, dest, s);
      } else {
        DrawRadial(context, dest, s);
      }
      return;
  }
}

void UiImage::DrawSimple(UiDrawContext& context, const ScreenRect& dest, const Sprite* s) {
  if (s == nullptr) {
    context.renderer.FillRect(Snap(dest), drawColor());
    return;
  }
  ScreenRect target = dest;
  const RectInt source = s->rect();
  if (preserveAspect_ && source.width > 0 && source.height > 0) {
    const float aspect = static_cast<float>(source.width) / static_cast<float>(source.height);
    // The rectangle is wider than the sprite, so height decides: a 200 × 100 sprite in 300 × 100
    // is drawn 200 wide, moved 50 to the right. Otherwise width decides and the spare height is
    // split.
    if (dest.width / dest.height > aspect) {
      target.width = dest.height * aspect;
      target.x = dest.x + (dest.width - target.width) * 0.5f;
    } else {
      target.height = dest.width / aspect;
      target.y = dest.y + (dest.height - target.height) * 0.5f;
    }
  }
  DrawParams params;
  params.tint = drawColor();
  context.renderer.DrawSprite(*s, Snap(target), params);
}

void UiImage::DrawSliced(UiDrawContext& context, const ScreenRect& dest, const Sprite& s) {
  const RectInt r = s.rect();
  const float texelsPerUnit = s.pixelsPerUnit();
  // Source border in texels, never more than the sprite has.
  auto texels = [&](float units, int limit) {
    return std::clamp(static_cast<int>(std::lround(units * texelsPerUnit)), 0, limit);
  };
  const int sl = texels(border_.left, r.width);
  // The right border gets at most what the left one leaves, and the top what the bottom leaves, so
  // the source cuts never cross.
  const int sr = texels(border_.right, r.width - sl);
  const int sb = texels(border_.bottom, r.height);
  const int st = texels(border_.top, r.height - sb);
  // Drawn border in pixels; shrunk together when the element is smaller than its corners.
  float l = border_.left * context.scale;
  // The same border is measured twice: 20 units at 2 texels per unit cut 40 texels, and at a
  // canvas scale of 1.5 cover 30 pixels.
  float rr = border_.right * context.scale;
  float b = border_.bottom * context.scale;
  float t = border_.top * context.scale;
  // Both sides shrink by one factor, which keeps their proportion: borders of 30 and 30 in a width
  // of 40 become 20 and 20, leaving no middle.
  if (l + rr > dest.width && l + rr > 0.0f) {
    const float f = dest.width / (l + rr);
    l *= f;
    rr *= f;
  }
  if (b + t > dest.height && b + t > 0.0f) {
    const float f = dest.height / (b + t);
    b *= f;
    t *= f;
  }
  const std::array<float, 4> xs{std::round(dest.x), std::round(dest.x + l),
                                std::round(dest.x + dest.width - rr),
                                std::round(dest.x + dest.width)};
  // Rows from the top: the sprite's top row is the first row of its texture.
  const std::array<float, 4> ys{std::round(dest.y + dest.height),
                                std::round(dest.y + dest.height - t), std::round(dest.y + b),
                                std::round(dest.y)};
  // Cuts in the texture, matching xs and ys index for index; sy counts down from the sprite's top
  // row, as ys does from the top edge.
  const std::array<int, 4> sx{r.x, r.x + sl, r.x + r.width - sr, r.x + r.width};
  const std::array<int, 4> sy{r.y, r.y + st, r.y + r.height - sb, r.y + r.height};
  DrawParams params;
  params.tint = drawColor();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter_) {
        continue;
      }
      // The screen's y runs up, so a row's bottom is the next entry of ys and its height is the
      // upper entry minus the lower.
      const ScreenRect d{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
      const RectInt src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      // A border of 0 leaves its pieces without area; with no border at all just the centre piece
      // is drawn.
      if (d.width > 0.0f && d.height > 0.0f && src.width > 0 && src.height > 0) {
        context.renderer.DrawTexture(*s.texture(), src, d, params);
      }
    }
  }
}

void UiImage::DrawHorizontal(UiDrawContext& context, const ScreenRect& dest, const Sprite* s) {
  const ScreenRect d =
      Snap(dest.x, dest.y, dest.x + dest.width * fillAmount_, dest.y + dest.height);
  // A small fraction can round to no pixels at all, and then nothing is drawn.
  if (d.width <= 0.0f) {
    return;
  }
  if (s == nullptr) {
    context.renderer.FillRect(d, drawColor());
    return;
  }
  RectInt src = s->rect();
  // The source is cut by the same fraction as the target, so the picture is revealed, not
  // squeezed: 100 texels at 0.25 give 25. At least one texel is kept so that a thin strip still
  // has a source.
  src.width =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(src.width) * fillAmount_)));
  DrawParams params;
  params.tint = drawColor();
  context.renderer.DrawTexture(*s->texture(), src, d, params);
}

void UiImage::DrawRadial(UiDrawContext& context, const ScreenRect& dest, const Sprite* s) {
  constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
  const ScreenRect r = Snap(dest);
  const float hw = r.width * 0.5f;
  const float hh = r.height * 0.5f;
  const float end = fillAmount_ * kTau;
  // The rectangle's corners, clockwise from the top-right, by their angle from straight up.
  const float corner = std::atan2(hw, hh);
  // For 200 × 100 pixels the first angle is about 63 degrees, and the others follow at about 117,
  // 243 and 297.
  const std::array<float, 4> cornerAngles{corner, std::numbers::pi_v<float> - corner,
                                          std::numbers::pi_v<float> + corner, kTau - corner};
  const std::array<Vector2, 4> corners{Vector2{r.x + r.width, r.y + r.height},
                                       Vector2{r.x + r.width, r.y}, Vector2{r.x, r.y},
                                       Vector2{r.x, r.y + r.height}};
  // At most six points are used: the start at the top, four corners and the end.
  std::array<Vector2, 7> outline{};
  std::size_t n = 0;
  outline[n++] = EdgePoint(r, 0.0f);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    // Just the corners the sweep has passed belong to the outline. At half fill the outline is top
    // middle, top right, bottom right, bottom middle.
    if (cornerAngles[i] < end) {
      outline[n++] = corners[i];
    }
  }
  outline[n++] = EdgePoint(r, end);

  const Color color = drawColor();
  // Without a sprite the texture stays null and these coordinates go unused for a picture; with
  // one they narrow to the sprite's part of its texture.
  Vector2 uv0{0, 0};
  Vector2 uvSize{1, 1};
  const Texture* texture = nullptr;
  if (s != nullptr) {
    texture = s->texture();
    const RectInt src = s->rect();
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    uv0 = {static_cast<float>(src.x) / tw, static_cast<float>(src.y) / th};
    uvSize = {static_cast<float>(src.width) / tw, static_cast<float>(src.height) / th};
  }
  auto vertex = [&](Vector2 p) {
    const float u = (p.x - r.x) / r.width;
    const float v = (r.y + r.height - p.y) / r.height;  // texture rows run down
    return GeometryVertex{p, color, {uv0.x + u * uvSize.x, uv0.y + v * uvSize.y}};
  };
  std::array<GeometryVertex, 8> vertices{};
  vertices[0] = vertex({r.x + hw, r.y + hh});
  for (std::size_t i = 0; i < n; ++i) {
    vertices[i + 1] = vertex(outline[i]);
  }
  std::array<int, 18> indices{};
  std::size_t k = 0;
  // A triangle fan around the centre, vertex 0: n outline points give n - 1 triangles, so four
  // points make three.
  for (std::size_t i = 1; i < n; ++i) {
    indices[k++] = 0;
    indices[k++] = static_cast<int>(i);
    indices[k++] = static_cast<int>(i + 1);
  }
  context.renderer.DrawGeometry(texture, std::span<const GeometryVertex>(vertices.data(), n + 1),
                                std::span<const int>(indices.data(), k));
}

}  // namespace engine
