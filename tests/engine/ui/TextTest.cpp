/*
 * Checks text by drawing it on a headless screen and reading back render counts, measured sizes
 * and pixels, then checks how font files are found. The fixture adds labels to the canvas, draws a
 * frame and searches that frame for pixels that differ from the background. Measurements belong to
 * the last draw, so a test that changes a label draws again before it looks. The font tests need
 * no screen; they point a registry at folders and load it.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiDrawScene.h"

namespace {

using engine::Color;
using engine::FontRole;
using engine::TextAnchor;
using engine::UiText;

class Text : public uitest::UiDrawScene {
 protected:
  // A fatal failure in SetUp skips the test body, so no test goes on with fonts that did not load.
  // The base class only records the result, because ASSERT macros cannot be used in a constructor.
  void SetUp() override { ASSERT_TRUE(fontsLoaded) << "the font packages must be installed"; }

  UiText& Label(engine::UiRect r, std::string text, float size = 40.0f) {
    auto& rt = engine::UiBuilder::CreateElement("label", Root());
    rt.Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    UiText& label = rt.gameObject().AddComponent<UiText>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    return label;
  }

  // The bounding box of every pixel that is not background inside a screen rectangle.
  engine::UiRect InkBox(engine::UiRect area) const {
    // The bounds start inside out, so the first ink pixel sets all four; with no ink x1 stays at
    // −1 and the result is an empty rectangle.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y) {
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x) {
        if (!uitest::Near(At(x, y), kBackground, 40)) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
      }
    }
    if (x1 < 0) {
      return {};
    }
    // Both bounds are inclusive, hence the + 1: ink from 10 to 14 is 5 pixels wide.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
  }
};

TEST_F(Text, RendersAgainOnlyWhenWhatItShowsChanges) {
  UiText& label = Label({20, 20, 300, 80}, "Start Game");
  auto renders = [&] { return label.renderCount(); };
  Draw();
  EXPECT_EQ(renders(), 1);
  for (int i = 0; i < 5; ++i) {
    Draw();
  }
  EXPECT_EQ(renders(), 1) << "unchanged";
  EXPECT_EQ(ui->lastFrame().textRenders, 0);

  // Setting the same text again must not count as a change, and neither alpha nor position may
  // touch the finished texture.
  label.SetText("Start Game");
  Color faded = label.color();
  faded.a = 0.5f;
  label.SetColor(faded);
  label.rectTransform()->SetAnchoredPosition({30, 30});
  Draw();
  EXPECT_EQ(renders(), 1) << "same text, new alpha, moved: the texture stands";

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes pile up on one label, so each must differ from the state the ones before it left:
  // bold, for example, follows a switch to the same font in regular weight.
  const std::vector<Change> changes = {
      {"text", [&] { label.SetText("开始游戏"); }},
      {"font", [&] { label.SetFont(fonts.Get(FontRole::Chinese)); }},
      {"bold", [&] { label.SetFont(fonts.Get(FontRole::Chinese, true)); }},
      {"size", [&] { label.SetFontSize(48); }},
      {"colour", [&] { label.SetColor(Color::FromHex(0xffcc00)); }},
      {"outline",
       [&] {
         label.SetOutline({3.0f, Color::Black()});
       }},
      {"alignment", [&] { label.SetAlignment(TextAnchor::UpperRight); }},
      {"wrap width",
       [&] {
         label.rectTransform()->SetSizeDelta({200, 80});
       }},
      {"screen scale", [&] { canvas->SetScaleMode(engine::Canvas::ScaleMode::Expand); }},
  };
  // Each change is followed by two draws but may add one render, so the count runs from 1 to 10
  // over the nine entries.
  int expected = 1;
  for (const Change& c : changes) {
    c.apply();
    Draw();
    Draw();
    EXPECT_EQ(renders(), ++expected) << c.what;
  }
}

TEST_F(Text, NineAlignmentsPlaceTheTextInItsRectangle) {
  const engine::UiRect box{50, 50, 300, 300};
  UiText& label = Label(box, "Mg", 60);
  label.SetColor(Color::White());
  struct Case {
    TextAnchor anchor;
    float hx, vy;  // where the ink's centre should sit: 0, 0.5 or 1 of the free room
  };
  const std::vector<Case> cases = {
      {TextAnchor::UpperLeft, 0, 1},          {TextAnchor::UpperCenter, 0.5f, 1},
      {TextAnchor::UpperRight, 1, 1},         {TextAnchor::MiddleLeft, 0, 0.5f},
      {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
      {TextAnchor::LowerLeft, 0, 0},          {TextAnchor::LowerCenter, 0.5f, 0},
      {TextAnchor::LowerRight, 1, 0},
  };
  for (const Case& c : cases) {
    label.SetAlignment(c.anchor);
    Draw();
    const engine::UiRect ink = InkBox(box);
    ASSERT_GT(ink.width, 40) << static_cast<int>(c.anchor);
    // Glyph side bearings and the line's ascent and descent leave a few pixels of room.
    const float left = ink.x - box.x;
    const float right = box.xMax() - ink.xMax();
    const float bottom = ink.y - box.y;
    const float top = box.yMax() - ink.yMax();
    const float tolerance = 16;
    // left + right is the free room across the box. With 200 free, a centred label should have 100
    // on its left and a right-aligned one 200, give or take the tolerance.
    EXPECT_NEAR(left, (left + right) * c.hx, tolerance) << static_cast<int>(c.anchor);
    EXPECT_NEAR(bottom, (bottom + top) * c.vy, tolerance) << static_cast<int>(c.anchor);
  }
}

TEST_F(Text, WrapsInItsWidthAndBreaksAtNewlines) {
  UiText& latin = Label({20, 200, 220, 180}, "Watch a video to revive", 36);
  // This text has no spaces to break at, so it wraps only if lines may break between characters.
  UiText& chinese = Label({20, 20, 160, 150}, "观看视频即可复活继续游戏", 36);
  chinese.SetFont(fonts.Get(FontRole::Chinese));
  UiText& lines = Label({250, 20, 140, 300}, "BONUS!\n1x2", 36);
  lines.SetWrap(false);
  Draw("ui_text_wrap.png");
  const float line = static_cast<float>(fonts.Get(FontRole::Latin)->LineHeight(36));
  EXPECT_LE(latin.renderedSize().x, 220);
  EXPECT_GE(latin.renderedSize().y, 2.5f * line) << "three lines at least";
  EXPECT_LE(chinese.renderedSize().x, 160);
  EXPECT_GE(chinese.renderedSize().y, 2.5f * line);
  EXPECT_NEAR(lines.renderedSize().y, 2 * line, 4);

  latin.SetWrap(false);
  Draw();
  EXPECT_GT(latin.renderedSize().x, 220) << "unwrapped, it runs over";
  EXPECT_LT(latin.renderedSize().y, 1.5f * line);
}

TEST(Fonts, MissingFilesAreAStartUpResultNotACrash) {
  engine::FontRegistry fonts("/nonexistent/fonts");
  // Replaces the system folders too; otherwise installed fonts could be found and the load could
  // succeed.
  fonts.SetSystemFolders({"/nonexistent/system"});
  const engine::FontLoadResult result = fonts.Load();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.missing, (std::vector<std::string>{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                                      "wqy-microhei.ttc"}));
  EXPECT_NE(result.message.find("/nonexistent/fonts"), std::string::npos);
  EXPECT_EQ(fonts.Get(FontRole::Latin), nullptr);
}

TEST(Fonts, TheFontFolderComesFirstThenTheSystemFolders) {
  // A font folder holding a broken file of the right name: it is not taken for a font.
  const std::string folder = std::string(SKYLEAP_BINARY_DIR) + "/ui_test_fonts";
  std::filesystem::create_directories(folder);
  { std::ofstream(folder + "/DejaVuSans.ttf") << "not a font"; }
  engine::FontRegistry fonts(folder);
  EXPECT_FALSE(fonts.Load().ok);

  // The broken file is still in place, so the copy must be allowed to overwrite; without that
  // option copy_file throws.
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             folder + "/DejaVuSans.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  // The same registry loads again, so an earlier failed load must not stick.
  const engine::FontLoadResult result = fonts.Load();
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(fonts.Get(FontRole::Latin)->path(), folder + "/DejaVuSans.ttf");
  EXPECT_EQ(fonts.Get(FontRole::Chinese)->path(), "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  // Why labels swap fonts: the Latin font has no Chinese glyphs, the Chinese one has both.
  EXPECT_FALSE(fonts.Get(FontRole::Latin)->HasGlyph(U'开'));
  EXPECT_TRUE(fonts.Get(FontRole::Chinese)->HasGlyph(U'开'));
  EXPECT_TRUE(fonts.Get(FontRole::Chinese)->HasGlyph(U'遊'));
  EXPECT_TRUE(fonts.Get(FontRole::Chinese, true)->HasGlyph(U'S'));
}

}  // namespace
