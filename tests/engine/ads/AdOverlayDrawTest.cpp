#include <gtest/gtest.h>

#include "engine/ads/SimulatedAdService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiDrawScene.h"

namespace {

// The overlay drawn over a bright game screen: the video covers the screen, the game shows
// through only faintly.
class AdOverlayDraw : public uitest::UiDrawScene {
 protected:
  AdOverlayDraw() : UiDrawScene({540, 960}) {}
};

TEST_F(AdOverlayDraw, TheVideoCoversTheGame) {
  ASSERT_TRUE(fontsLoaded);
  engine::UiImage& game =
      engine::UiBuilder::CreateImage("Game", Root(), nullptr, engine::Color::FromHex(0x00ff00));
  game.gameObject().GetComponent<engine::RectTransform>()->StretchToParent();
  engine::SimulatedAdService service(engine, {.overlay = true, .overlaySeconds = 5.0f});
  service.Initialize("game-1", false);
  service.Show("rewardedVideo");
  Draw("ad_overlay_540x960.png");
  EXPECT_TRUE(uitest::Near(At(270, 300), engine::Color32{0x1f, 0x3c, 0x6e, 255}))
      << "the video panel";
  const engine::Color32 corner = At(5, 5);
  EXPECT_LT(corner.g, 40) << "the game beneath is darkened";
}

}  // namespace
