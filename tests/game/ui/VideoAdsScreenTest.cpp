/*
 * Tests the simulated video advert as the game dresses it, once per language. Each pass sets the
 * language, creates an overlay with the game's look, moves its time forward and reads the labels,
 * the font and the ring from the scene. The overlay lives only for its pass, so the next language
 * starts with new objects.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ads/AdOverlay.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/MenuArt.h"
#include "game/ui/VideoAdsScreen.h"
#include "tests/game/ui/MenuArtScene.h"

namespace {

class VideoAdsScreenTest : public menutest::MenuArtScene {
 protected:
  // The text of a label, or of a button's caption, of that name.
  std::string Label(const std::string& name) {
    // The second argument lets the search find inactive objects too, which the hidden button
    // needs. A missing object gives a text with its name, so the comparison fails readably instead
    // of reading through null.
    engine::GameObject* object = engine.scene().Find(name, true);
    if (object == nullptr) {
      return "(no " + name + ")";
    }
    const auto* text = object->GetComponent<engine::UiText>();
    return text != nullptr ? text->text()
                           : game::MenuArt::Caption(*object->GetComponent<engine::Button>()).text();
  }
};

// The simulated video wears the menus' art and speaks the player's language in its script: the
// title, the countdown (then the reward line) and the two buttons, in all three languages.
TEST_F(VideoAdsScreenTest, IsDrawnInTheGameStyleAndLocalized) {
  struct Case {
    const char* language;
    const char* title;
    const char* counting;
    const char* earned;
    const char* skip;
    const char* close;
    engine::FontRole role;
  };
  // The look is made once, before any language is set, yet each overlay must speak the current
  // language; its texts therefore cannot be fixed at this point.
  const engine::AdOverlay::Look look = game::VideoAdsScreen::Look(sprites, fonts);
  for (const Case& c : {Case{"EN", "Rewarded video", "Reward in 3", "Reward earned!", "Skip",
                             "Close", engine::FontRole::Latin},
                        Case{"ZH_CN", "奖励视频", "3 秒后获得奖励", "已获得奖励！", "跳过", "关闭",
                             engine::FontRole::Chinese},
                        Case{"ZH_TW", "獎勵影片", "3 秒後獲得獎勵", "已獲得獎勵！", "跳過", "關閉",
                             engine::FontRole::Chinese}}) {
    SCOPED_TRACE(c.language);
    game::LocalizationService::Instance()->SetLocalization(c.language);
    {
      // The inner scope ends the overlay before the frame that closes the pass, so the next search
      // by name does not meet its objects.
      engine::AdOverlay overlay(engine.scene(), 0.0, 3.0f, look);
      Frame();
      EXPECT_EQ(Label("AdTitle"), c.title);
      EXPECT_EQ(engine.scene().Find("AdTitle")->GetComponent<engine::UiText>()->font(),
                fonts.Get(c.role, true));
      EXPECT_EQ(Label("AdCountdown"), c.counting);
      EXPECT_EQ(Label("AdSkipButton"), c.skip);
      ASSERT_NE(engine.scene().Find("AdPanel"), nullptr) << "the menu panel";
      const auto* ring = engine.scene().Find("AdProgress")->GetComponent<engine::UiImage>();
      EXPECT_EQ(ring->sprite(), art.countdownRing) << "the menu's countdown ring";
      overlay.Advance(1.5);
      // Half of the three seconds is over, so 1.5 / 3 gives 0.5.
      EXPECT_NEAR(ring->fillAmount(), 0.5f, 1e-4f);
      Screenshot(std::string("video_screen_") + c.language + ".png");
      // The full three seconds are now over, so the reward line replaces the countdown and Close
      // takes the place of Skip.
      overlay.Advance(3.0);
      EXPECT_EQ(Label("AdCountdown"), c.earned);
      EXPECT_EQ(Label("AdCloseButton"), c.close);
      EXPECT_TRUE(engine.scene().Find("AdCloseButton", true)->activeSelf());
      EXPECT_FALSE(engine.scene().Find("AdSkipButton", true)->activeSelf());
    }
    Frame();
  }
}

}  // namespace
