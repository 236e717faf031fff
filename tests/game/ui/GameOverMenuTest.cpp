/*
 * Checks the game-over menu: the completion percentage, the score, the timed revive offer with its
 * layout, and the two ways out, revive and restart. The fixture wires the menu to a game state, a
 * player state and two events, then calls Init. EndRun describes a finished run through those two
 * state objects, and OpenMenu afterwards turns them into texts and into an offer or none. Tests
 * move time to run the offer out, click buttons or report a watched video, and count the events
 * raised.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/levels/LevelSO.h"
#include "game/ui/GameOverMenu.h"
#include "tests/game/ui/MenuArtScene.h"

namespace {

using game::GameOverMenu;
using game::GameState;

// A half goes to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives
// 38. A last index of zero or below gives 0 whatever was confirmed, so no division by it takes
// place.
TEST(GameOverCompletion, RoundsHalvesToEvenAndNeverDividesByZero) {
  struct Case {
    int confirmed, last, percent;
  };
  for (const Case c : {Case{1, 3, 33}, Case{1, 8, 12}, Case{3, 8, 38}, Case{8, 8, 100},
                       Case{0, 8, 0}, Case{0, 0, 0}, Case{3, 0, 0}, Case{2, -1, 0}}) {
    EXPECT_EQ(GameOverMenu::CompletionPercent(c.confirmed, c.last), c.percent)
        << c.confirmed << " of " << c.last;
  }
}

class GameOverMenuTest : public menutest::MenuArtScene {
 protected:
  // Init comes last, when the states and events it may need are already assigned.
  GameOverMenuTest() : menu(GameOverMenu::Build(Root(), art)) {
    auto& assets = engine.assets();
    gameState = &assets.Create<game::GameStateSO>("GameStateSO");
    playerState = &assets.Create<game::PlayerStateSO>("PlayerStateSO");
    pending = &assets.Create<game::GameEvent>("GamePendingEvent");
    revive = &assets.Create<game::GameEvent>("RevivePlayerEvent");
    level = &assets.Create<game::LevelSO>("Level");
    menu.gameStateSO = gameState;
    menu.playerStateSO = playerState;
    menu.gamePendingEvent = pending;
    menu.revivePlayerEvent = revive;
    menu.Init();
  }

  // Creates a new building on each call, placed by its index: index 8 stands at x 24, y -5. Init
  // runs inside the batch, so the building has its index before the batch ends.
  game::Building& MakeBuilding(int index) {
    engine::Scene::Batch batch(engine.scene());
    auto& b = engine.scene().CreateObject("Building").AddComponent<game::Building>();
    b.Init(*level, index, {static_cast<float>(index) * 3.0f, -5.0f}, nullptr);
    return b;
  }
  // A run that ended standing on building confirmed of a stage whose last building is last.
  void EndRun(int confirmed, int last, bool canRevive, int score = 42) {
    // The last building goes into the game state and the confirmed one into the player state; the
    // completion shown needs both. This must run before OpenMenu, and again for each new run.
    gameState->currentLastBuilding = &MakeBuilding(last);
    playerState->Init(0, &MakeBuilding(confirmed));
    playerState->currentScore = score;
    gameState->canRevive = canRevive;
    gameState->currentGameState = GameState::GameOver;
  }

  GameOverMenu& menu;
  game::GameStateSO* gameState = nullptr;
  game::PlayerStateSO* playerState = nullptr;
  game::GameEvent* pending = nullptr;
  game::GameEvent* revive = nullptr;
  game::LevelSO* level = nullptr;
};

// The first run gives 1 of 8, so 12.5 becomes 12. The second has last index 0, which must read 0%
// even though building 3 is confirmed.
TEST_F(GameOverMenuTest, ShowsTheCompletionAndScoreOfTheRun) {
  EndRun(1, 8, true, 1250);
  menu.OpenMenu();
  EXPECT_EQ(menu.completionText->text(), "12% Completed");
  EXPECT_EQ(menu.scoreText->text(), "1250");
  EndRun(3, 0, true);
  menu.OpenMenu();
  EXPECT_EQ(menu.completionText->text(), "0% Completed");
}

// The ring shows the share of five seconds that is left: after 2.5 s it is 0.5. The tolerance of
// 0.02 is a tenth of a second, enough for the extra frame and uneven steps. The checks at 4.9 s
// and 5.1 s then close in on the end from both sides.
TEST_F(GameOverMenuTest, TheReviveRingEmptiesOverFiveSecondsThenTheOfferGoes) {
  EndRun(3, 8, true);
  menu.OpenMenu();
  ASSERT_TRUE(menu.videoAdsHolder->activeSelf());
  EXPECT_FLOAT_EQ(menu.videoAdsCountdownImage->fillAmount(), 1.0f);
  Frame();
  Seconds(2.5f);
  EXPECT_NEAR(menu.videoAdsCountdownImage->fillAmount(), 0.5f, 0.02f);
  Screenshot("menu_game_over.png");
  Seconds(2.4f);
  EXPECT_TRUE(menu.videoAdsHolder->activeSelf());
  EXPECT_GT(menu.videoAdsCountdownImage->fillAmount(), 0.0f);
  Seconds(0.2f);
  EXPECT_FALSE(menu.videoAdsHolder->activeSelf());
  EXPECT_FLOAT_EQ(menu.videoAdsCountdownImage->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(menu.videoAdsCountdownCounter, 0.0f);
}

TEST_F(GameOverMenuTest, WithoutAReviveLeftTheOfferIsHiddenAtOnce) {
  EndRun(3, 8, false);
  menu.OpenMenu();
  EXPECT_FALSE(menu.videoAdsHolder->activeSelf());
  Frame();
  EXPECT_FALSE(Click("ReviveButton"));
  // Six seconds is longer than the offer lasts, so a countdown running unseen would have ended by
  // now without bringing the offer back.
  Seconds(6.0f);
  EXPECT_FALSE(menu.videoAdsHolder->activeSelf());
}

// Without the revive offer its row closes: the restart button and the panel's foot move up by
// the row, the panel's top stays; when the offer runs out the same happens.
TEST_F(GameOverMenuTest, WithoutTheOfferTheButtonsMoveUpIntoItsRow) {
  // The layout is updated first, since positions read before that would belong to the previous
  // opening. A missing button gives 0, which the assertion on the first measurement catches.
  auto restartY = [this] {
    ui->UpdateLayout();
    const auto widget = ui->FindWidget("RestartButton");
    return widget ? widget->rect.y : 0.0f;
  };
  auto panelRect = [this] {
    ui->UpdateLayout();
    return menu.transform()
        .Find("Panel")
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->rect();
  };
  EndRun(3, 8, true);
  menu.OpenMenu();
  const float withOffer = restartY();
  const engine::UiRect fullPanel = panelRect();
  ASSERT_GT(withOffer, 0.0f);
  // The row height is in canvas units while the rectangles are in screen pixels, so it is
  // multiplied by the canvas scale. The comparisons then allow one pixel for rounding.
  const float row = GameOverMenu::OFFER_ROW_HEIGHT * canvas->ScaleFor(engine.screen());

  EndRun(3, 8, false);
  menu.OpenMenu();
  // Here y grows upwards, so a button that moved up has the larger value, and yMax is the panel's
  // top edge.
  EXPECT_NEAR(restartY() - withOffer, row, 1.0f);
  EXPECT_NEAR(panelRect().yMax(), fullPanel.yMax(), 1.0f);
  Frame();
  Screenshot("menu_game_over_no_offer.png");

  EndRun(3, 8, true);
  menu.OpenMenu();
  // Opening with the offer again must undo the shift, or the button would creep up with each run.
  EXPECT_NEAR(restartY(), withOffer, 1.0f);
  Seconds(5.2f);
  ASSERT_FALSE(menu.videoAdsHolder->activeSelf());
  EXPECT_NEAR(restartY() - withOffer, row, 1.0f);
}

// A reward counts when two conditions hold together: the run is over and the menu is open. The
// test breaks one at a time, first the state with the menu open, then the menu with the state left
// at GameOver.
TEST_F(GameOverMenuTest, TheRewardRevivesOnlyWhileTheRunIsOverAndTheMenuOpen) {
  int& revives = CountRaises(*revive);
  int& pendings = CountRaises(*pending);
  EndRun(3, 8, true);
  int resets = 0;
  menu.resetVideoAdsButton = [&resets] { ++resets; };
  menu.OpenMenu();
  // Opening the menu calls the reset hook once, so the video button is ready for each new offer.
  EXPECT_EQ(resets, 1);

  gameState->currentGameState = GameState::Pending;
  {
    engine::LogCapture log;
    menu.OnShowAdsSuccess();
  }
  EXPECT_EQ(revives, 0);
  EXPECT_TRUE(menu.gameObject().activeSelf());

  gameState->currentGameState = GameState::GameOver;
  menu.OnShowAdsSuccess();
  EXPECT_EQ(revives, 1);
  EXPECT_FALSE(menu.gameObject().activeSelf());
  // A second report for the same video finds the menu closed.
  {
    engine::LogCapture log;
    menu.OnShowAdsSuccess();
  }
  EXPECT_EQ(revives, 1);
  // Reviving must not also raise the pending event, which belongs to the restart button.
  EXPECT_EQ(pendings, 0);
}

TEST_F(GameOverMenuTest, RestartClosesAndGoesBackToPending) {
  int& pendings = CountRaises(*pending);
  EndRun(2, 8, false);
  menu.OpenMenu();
  ASSERT_TRUE(Click("RestartButton"));
  EXPECT_EQ(pendings, 1);
  EXPECT_FALSE(menu.gameObject().activeSelf());
}

// The language is set and the Chinese art loaded before a second menu is built, because the
// fixture's own menu was built earlier with the other art. Just the two states are wired, as this
// test neither revives nor restarts.
TEST_F(GameOverMenuTest, ReadsInChinese) {
  game::LocalizationService::Instance()->SetLocalization("ZH_CN");
  const game::MenuArt chinese =
      game::MenuArt::Load(sprites, fonts, canvas->ScaleFor(engine.screen()), true);
  GameOverMenu& zh = GameOverMenu::Build(Root(), chinese);
  zh.gameStateSO = gameState;
  zh.playerStateSO = playerState;
  EndRun(1, 3, true, 980);
  zh.OpenMenu();
  EXPECT_EQ(zh.completionText->text(), "33% 已完成");
  Frame();
  Screenshot("menu_game_over_zh_cn.png");
}

}  // namespace
