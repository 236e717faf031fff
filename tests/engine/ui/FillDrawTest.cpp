/*
 * Draws UI images with partial fills and sliced borders, then samples single pixels to see which
 * part of the sprite landed where. The sprites are built in memory from flat colours, so a colour
 * identifies its source region. Settings show only after a Draw, so each change is followed by one
 * before the next samples. Y grows upward: a larger y is nearer the top.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiDrawScene.h"

namespace {

using engine::Color32;
using engine::UiImage;

constexpr Color32 kRed{220, 30, 30, 255};
constexpr Color32 kBlue{30, 60, 220, 255};
constexpr Color32 kGreen{30, 200, 60, 255};

class FillDraw : public uitest::UiDrawScene {
 protected:
  // A sprite of solid colours: the left half `left`, the right half `right`.
  const engine::Sprite* TwoTone(Color32 left, Color32 right, int w = 40, int h = 20) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // With the default width of 40, columns 0 to 19 take the left colour and 20 to 39 the
        // right.
        image.Set(x, y, x < w / 2 ? left : right);
      }
    }
    return &engine.assets().Create<engine::Sprite>("two tone",
                                                   engine::Texture::FromImage(image, "two tone"),
                                                   engine::RectInt{0, 0, w, h}, 1.0f);
  }
  UiImage& ImageAt(engine::UiRect r, const engine::Sprite* sprite) {
    UiImage& image = engine::UiBuilder::CreateImage("image", Root(), sprite);
    // With both leading pairs at zero, r.x and r.y place the image's bottom-left corner.
    image.rectTransform()->Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    return image;
  }
};

TEST_F(FillDraw, HorizontalHalfShowsTheLeftHalfOfTheSprite) {
  UiImage& bar = ImageAt({20, 20, 200, 60}, TwoTone(kRed, kBlue));
  bar.SetType(UiImage::Type::Filled);
  bar.SetFillMethod(UiImage::FillMethod::Horizontal);
  bar.SetFillAmount(0.5f);
  Draw("ui_fill_horizontal.png");
  // The filled half is the sprite's left (red) half, stretched; the rest is not drawn.
  EXPECT_TRUE(uitest::Near(At(25, 50), kRed));
  // The bar spans x 20 to 220, so half ends at 120, between this sample and the next. Squeezing
  // the whole sprite into that half would make this one blue.
  EXPECT_TRUE(uitest::Near(At(115, 50), kRed));
  EXPECT_TRUE(uitest::Near(At(125, 50), kBackground));
  EXPECT_TRUE(uitest::Near(At(215, 50), kBackground));

  bar.SetFillAmount(2.0f);  // clamped to all of it
  EXPECT_EQ(bar.fillAmount(), 1.0f);
  Draw();
  EXPECT_TRUE(uitest::Near(At(215, 50), kBlue));
}

TEST_F(FillDraw, RadialQuarterCoversTheQuadrantClockwiseFromTwelve) {
  UiImage& ring = ImageAt({100, 100, 200, 200}, TwoTone(kGreen, kGreen));
  ring.SetType(UiImage::Type::Filled);
  ring.SetFillMethod(UiImage::FillMethod::Radial360);
  ring.SetFillAmount(0.25f);
  Draw("ui_fill_radial.png");
  // Centre (200, 200): only the top-right quadrant is drawn.
  EXPECT_TRUE(uitest::Near(At(250, 250), kGreen)) << "top right";
  // The fill reaches into the corner of the square; it is not cut to a circle.
  EXPECT_TRUE(uitest::Near(At(290, 290), kGreen)) << "top right corner";
  EXPECT_TRUE(uitest::Near(At(150, 250), kBackground)) << "top left";
  EXPECT_TRUE(uitest::Near(At(250, 150), kBackground)) << "bottom right";
  EXPECT_TRUE(uitest::Near(At(150, 150), kBackground)) << "bottom left";

  // Five eighths: to the bottom-left diagonal (225° clockwise from twelve).
  ring.SetFillAmount(0.625f);
  Draw();
  EXPECT_TRUE(uitest::Near(At(250, 150), kGreen)) << "bottom right";
  EXPECT_TRUE(uitest::Near(At(150, 120), kGreen)) << "bottom left, below the diagonal";
  EXPECT_TRUE(uitest::Near(At(120, 150), kBackground)) << "bottom left, above the diagonal";
  EXPECT_TRUE(uitest::Near(At(150, 250), kBackground)) << "top left";
}

TEST_F(FillDraw, SlicedCornersKeepTheirSizeAndUntexturedImagesAreColour) {
  // 30 × 30: a 10 px frame of red around a blue centre; border 10 canvas units.
  engine::Image image(30, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      // True within 10 px of any edge, columns as well as rows, which leaves a blue square from 10
      // to 19.
      const bool frameRow = x < 10 || x >= 20 || y < 10 || y >= 20;
      image.Set(x, y, frameRow ? kRed : kBlue);
    }
  }
  const auto* sprite = &engine.assets().Create<engine::Sprite>(
      "frame", engine::Texture::FromImage(image, "frame"), engine::RectInt{0, 0, 30, 30}, 1.0f);
  UiImage& panel = ImageAt({50, 50, 300, 90}, sprite);
  panel.SetType(UiImage::Type::Sliced);
  panel.SetBorder({10, 10, 10, 10});
  UiImage& plain = ImageAt({50, 200, 100, 50}, nullptr);
  plain.SetColor(engine::Color::FromHex(0x1ec83c));
  Draw("ui_sliced.png");
  EXPECT_TRUE(uitest::Near(At(55, 55), kRed)) << "corner";
  EXPECT_TRUE(uitest::Near(At(58, 95), kRed)) << "left edge";
  // Twelve units in from the left edge at 50. Plain stretching from 30 to 300 would widen the
  // frame to 100 and make this red.
  EXPECT_TRUE(uitest::Near(At(62, 95), kBlue)) << "2 px inside the 10 px border";
  EXPECT_TRUE(uitest::Near(At(200, 134), kRed)) << "top edge";
  // Fifteen below the top edge at 140, so past the border of 10; plain stretching would make the
  // frame 30 high here.
  EXPECT_TRUE(uitest::Near(At(200, 125), kBlue)) << "centre, stretched";
  EXPECT_TRUE(uitest::Near(At(345, 95), kRed)) << "right edge";
  // The hex colour 0x1ec83c is 30, 200, 60, the same as kGreen.
  EXPECT_TRUE(uitest::Near(At(100, 225), kGreen));
  EXPECT_TRUE(uitest::Near(At(160, 225), kBackground));
}

}  // namespace
