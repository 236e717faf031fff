/*
 * Checks where the canvas and its elements land for different screens, and which elements are laid
 * out again after a change. Rectangles have their origin at the bottom left, y grows upwards, and
 * positions are in canvas units; multiplying by the scale factor gives screen pixels. The layout
 * tests set anchors, pivots and sizes, call UpdateLayout and then read the rectangles. The last
 * test asks a canvas for its scale directly, without a layout pass.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::RectTransform;
using engine::UiRect;

void ExpectRect(const UiRect& actual, const UiRect& expected, const char* what) {
  constexpr float kEps = 0.01f;
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.width, expected.width, kEps) << what;
  EXPECT_NEAR(actual.height, expected.height, kEps) << what;
}

class Layout : public uitest::UiScene {};

// One tree laid out on a portrait phone, a smaller portrait phone and a landscape screen, in
// turn: every size change must lay the whole tree out again.
TEST_F(Layout, AnchorsPivotsAndNestingFollowTheScreen) {
  RectTransform& centre = engine::UiBuilder::CreateElement("centre", Root());
  centre.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});

  RectTransform& bar = engine::UiBuilder::CreateElement("top bar", Root());
  // The anchors span the parent's top edge, so the size delta is added to the parent's width: 1080
  // − 40 = 1040, centred by the pivot at x = 20. The top edge sits 20 below 1920, which puts the
  // bottom at 1900 − 150 = 1750.
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetAnchoredPosition({0, -20});
  bar.SetSizeDelta({-40, 150});

  RectTransform& badge = engine::UiBuilder::CreateElement("badge", bar.transform());
  // Pinned by its bottom right corner to the bar's: on the portrait screens x is 1060 − 10 − 100 =
  // 950 and y is 1750 + 10 = 1760.
  badge.Place({1, 0}, {1, 0}, {-10, 10}, {100, 50});

  RectTransform& inner = engine::UiBuilder::CreateElement("inner", badge.transform());
  inner.StretchToParent(5, 5, 5, 5);

  struct Case {
    engine::ScreenSize screen;
    float scale;
    UiRect canvas, centre, bar, badge, inner;
  };
  const std::vector<Case> cases = {
      {{1080, 1920},
       1.0f,
       {0, 0, 1080, 1920},
       {240, 860, 600, 200},
       {20, 1750, 1040, 150},
       {950, 1760, 100, 50},
       {955, 1765, 90, 40}},
      // Same shape, smaller: the same canvas units at two thirds of a pixel each.
      {{720, 1280},
       2.0f / 3.0f,
       {0, 0, 1080, 1920},
       {240, 860, 600, 200},
       {20, 1750, 1040, 150},
       {950, 1760, 100, 50},
       {955, 1765, 90, 40}},
      // Landscape: the full reference height fits, the canvas grows wide.
      {{1920, 1080},
       0.5625f,
       {0, 0, 3413.333f, 1920},
       {1406.667f, 860, 600, 200},
       {20, 1750, 3373.333f, 150},
       {3283.333f, 1760, 100, 50},
       {3288.333f, 1765, 90, 40}},
  };
  for (const Case& c : cases) {
    engine.SetScreenSize(c.screen);
    ui.UpdateLayout();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    ExpectRect(canvas->rect(), c.canvas, "canvas");
    ExpectRect(canvas->rectTransform().rect(), c.canvas, "canvas element");
    ExpectRect(centre.rect(), c.centre, "centre");
    ExpectRect(bar.rect(), c.bar, "bar");
    ExpectRect(badge.rect(), c.badge, "badge");
    ExpectRect(inner.rect(), c.inner, "inner");
    const engine::ScreenRect px = badge.screenRect();
    EXPECT_NEAR(px.x, c.badge.x * c.scale, 0.01f);
    EXPECT_NEAR(px.y, c.badge.y * c.scale, 0.01f);
    EXPECT_NEAR(px.width, 100 * c.scale, 0.01f);
  }
}

TEST_F(Layout, NothingChangedMeansNoRecomputeAndAChangeReachesOnlyItsSubtree) {
  RectTransform& a = Box("a", {100, 100, 300, 300});
  RectTransform& child = engine::UiBuilder::CreateElement("child", a.transform());
  child.StretchToParent(10, 10, 10, 10);
  RectTransform& b = Box("b", {500, 100, 100, 100});
  ui.UpdateLayout();
  // The result tells whether anything was recomputed. It is false only because the parent
  // rectangle and scale are the same as in the pass before.
  EXPECT_FALSE(a.Layout(canvas->rect(), 1.0f));
  EXPECT_FALSE(a.dirty());

  // Box puts the pivot at the lower left, so the extra 100 widens the box to the right, and the
  // child follows with 400 − 20 = 380.
  a.SetSizeDelta({400, 300});
  EXPECT_TRUE(a.dirty());
  EXPECT_FALSE(b.dirty());
  ui.UpdateLayout();
  ExpectRect(child.rect(), {110, 110, 380, 280}, "child follows its parent");
  ExpectRect(b.rect(), {500, 100, 100, 100}, "sibling unchanged");
}

TEST(CanvasScale, ModesOnALandscapeScreen) {
  engine::Engine engine;
  engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(engine.scene(), "c");
  const engine::ScreenSize landscape{1920, 1080};
  EXPECT_NEAR(canvas.ScaleFor(landscape), 0.5625f, 1e-5f);  // Expand
  canvas.SetScaleMode(engine::Canvas::ScaleMode::MatchWidthOrHeight);
  canvas.SetMatchWidthOrHeight(0.0f);
  EXPECT_NEAR(canvas.ScaleFor(landscape), 1920.0f / 1080.0f, 1e-4f);
  canvas.SetMatchWidthOrHeight(1.0f);
  EXPECT_NEAR(canvas.ScaleFor(landscape), 0.5625f, 1e-5f);
  // 1.7778 × 0.5625 = 1, and the root of that is 1; an arithmetic mean would give about 1.17.
  canvas.SetMatchWidthOrHeight(0.5f);
  EXPECT_NEAR(canvas.ScaleFor(landscape), 1.0f, 1e-4f);  // the geometric mean
}

}  // namespace
