/*
 * Checks the level-complete menu and the review prompt that may follow it: the score and reward,
 * the move to the next stage, and when the prompt appears or stops for good. The fixture keeps
 * preferences in a temporary folder, and OpenPrefs stands for a restart by opening that folder
 * again with new objects. Opening the menu decides whether to ask; if so, the menu is locked for
 * about a second and then sends the prompt's id over the open-menu event. A listener records the
 * id and usually opens the prompt itself, while the last test routes everything through a real
 * menu manager.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/FileCredentialStore.h"
#include "game/core/GameUtil.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/ui/AskReviewMenu.h"
#include "game/ui/LevelCompleteMenu.h"
#include "game/ui/MenuManager.h"
#include "game/ui/localization/LocalizationService.h"
#include "tests/game/ui/MenuArtScene.h"

namespace {

using game::LevelCompleteMenu;

// Asking needs three things: permission, an unlocked count of stage + 1, and a count that is a
// multiple of three above zero. Stage 2 with 3 unlocked asks. Stage 1 with 3 and stage 2 with 9
// are replays, stage 3 with 4 is no multiple of three, and 0 after stage -1 does not count.
TEST(LevelCompleteReview, AsksOnlyOnAFirstCompletionOfEveryThirdStage) {
  struct Case {
    int unlocked, stage;
    bool canAsk, asks;
  };
  for (const Case c : {Case{3, 2, true, true}, Case{6, 5, true, true}, Case{3, 1, true, false},
                       Case{3, 2, false, false}, Case{4, 3, true, false}, Case{0, -1, true, false},
                       Case{9, 2, true, false}}) {
    EXPECT_EQ(LevelCompleteMenu::ShouldAskToReview(c.unlocked, c.stage, c.canAsk), c.asks)
        << c.unlocked << " after stage " << c.stage << (c.canAsk ? "" : " (asked before)");
  }
}

// The level-complete menu with the review prompt over it, the preferences on a temporary
// folder that a restart reads again.
class LevelCompleteMenuTest : public menutest::MenuArtScene {
 protected:
  // Both menus are bound in the initialiser list because OpenPrefs, called in the body, writes the
  // preference object into each of them.
  LevelCompleteMenuTest()
      : menu(LevelCompleteMenu::Build(Root(), art)),
        review(game::AskReviewMenu::Build(Root(), art)) {
    auto& assets = engine.assets();
    gameState = &assets.Create<game::GameStateSO>("GameStateSO");
    playerState = &assets.Create<game::PlayerStateSO>("PlayerStateSO");
    pending = &assets.Create<game::GameEvent>("GamePendingEvent");
    openMenu = &assets.Create<game::StringGameEvent>("OpenMenuEvent");
    reviewID = &assets.Create<game::StringVariable>("AskReviewMenuID");
    reviewID->SetValue("AskReviewMenu");
    OpenPrefs();
    menu.gameStateSO = gameState;
    menu.playerStateSO = playerState;
    menu.gamePendingEvent = pending;
    menu.askReviewMenuID = reviewID;
    menu.openMenuEvent = openMenu;
    {
      engine::Scene::Batch batch(engine.scene());
      auto& listener = engine.scene()
                           .CreateObject("OpenMenuListener")
                           .AddComponent<game::StringGameEventListener>();
      listener.Event = openMenu;
      // The id is recorded whether or not the prompt is opened here, so opened also shows requests
      // that a manager handles.
      listener.Response.Add([this](std::string_view id) {
        opened.emplace_back(id);
        if (id == "AskReviewMenu" && openReviewDirectly) {
          review.OpenMenu();
        }
      });
    }
  }

  // Builds new stores and a new preference object on the same folder, so a later check shows what
  // was saved rather than what the old object still held. It replaces prefs and updates both
  // menus; a pointer to the earlier object kept by a test would no longer be the one in use.
  void OpenPrefs() {
    credentials.reset();
    prefStore = std::make_unique<engine::KeyValueStore>(prefDir.path());
    credentials = std::make_unique<engine::FileCredentialStore>(prefDir.path());
    prefs = &engine.assets().Create<game::PlayerPrefSO>("PlayerPrefSO");
    prefs->Attach(*prefStore, *credentials);
    prefs->SetStartLanguage(&game::LocalizationService::ShowStartLanguage);
    prefs->ResetState();
    menu.playerPrefSO = prefs;
    review.playerPrefSO = prefs;
  }
  // Stage index stage completed with score; the flow has raised unlocked_stage to unlocked.
  void Complete(int stage, int unlocked, int score = 1500) {
    // The stage, the unlocked count and the score must be in place before OpenMenu, which reads
    // them to fill the texts and to decide about the prompt. The stage counts from zero, so stage
    // 2 is the third.
    gameState->currentStage = stage;
    prefs->userModel().unlocked_stage = unlocked;
    playerState->currentScore = score;
    menu.OpenMenu();
  }

  LevelCompleteMenu& menu;
  game::AskReviewMenu& review;
  // Declared before the stores, so it is destroyed after them and the folder outlives the objects
  // that use it.
  testing_support::TempDir prefDir;
  std::unique_ptr<engine::KeyValueStore> prefStore;
  std::unique_ptr<engine::FileCredentialStore> credentials;
  game::PlayerPrefSO* prefs = nullptr;
  game::GameStateSO* gameState = nullptr;
  game::PlayerStateSO* playerState = nullptr;
  game::GameEvent* pending = nullptr;
  game::StringGameEvent* openMenu = nullptr;
  game::StringVariable* reviewID = nullptr;
  std::vector<std::string> opened;
  // Without a menu manager the open-menu channel's listener opens the prompt itself.
  bool openReviewDirectly = true;
};

// Stage 4 with 5 unlocked is a first completion, but 5 is no multiple of three, so the menu can
// close at once. The next button moves the stage from 4 to 5 and raises the pending event once.
TEST_F(LevelCompleteMenuTest, ShowsTheScoreAndItsRewardAndClosesToTheNextStage) {
  int& pendings = CountRaises(*pending);
  Complete(4, 5, 12500);
  EXPECT_EQ(menu.scoreText->text(), game::GameUtil::FormatDouble(12500));
  EXPECT_EQ(menu.rewardText->text(), "+" + game::GameUtil::FormatDouble(12500));
  EXPECT_TRUE(menu.canClose);
  Frame();
  Screenshot("menu_level_complete.png");
  ASSERT_TRUE(Click("NextButton"));
  EXPECT_EQ(gameState->currentStage, 5);
  EXPECT_EQ(pendings, 1);
  EXPECT_FALSE(menu.gameObject().activeSelf());
  EXPECT_TRUE(opened.empty());
}

// While the menu is locked the click still lands on the button, but the stage, the event and the
// menu stay as they were. The delay is bracketed: nothing is asked after 0.8 s, and the request
// has come after a further 0.2 s.
TEST_F(LevelCompleteMenuTest, AFirstThirdStageLocksTheMenuForASecondThenAsks) {
  int& pendings = CountRaises(*pending);
  Complete(2, 3);
  EXPECT_FALSE(menu.canClose);
  Frame();
  ASSERT_TRUE(Click("NextButton"));
  EXPECT_EQ(pendings, 0);
  EXPECT_EQ(gameState->currentStage, 2);
  EXPECT_TRUE(menu.gameObject().activeSelf());
  Seconds(0.8f);
  EXPECT_TRUE(opened.empty());
  Seconds(0.2f);
  ASSERT_EQ(opened, std::vector<std::string>{"AskReviewMenu"});
  EXPECT_TRUE(menu.canClose);
  EXPECT_TRUE(menu.gameObject().activeSelf());
  Frame();
  Screenshot("menu_ask_review.png");
}

// Seven stages are already unlocked, so finishing stage 2 unlocks nothing new. The wait of 1.5 s
// goes past the delay after which a prompt would have come.
TEST_F(LevelCompleteMenuTest, ReplayingACompletedStageNeverAsks) {
  Complete(2, 7);
  Seconds(1.5f);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(menu.canClose);
}

TEST_F(LevelCompleteMenuTest, NoEndsThePromptsForGoodAcrossRestarts) {
  Complete(2, 3);
  Seconds(1.1f);
  ASSERT_TRUE(review.gameObject().activeSelf());
  ASSERT_TRUE(Click("ReviewNoButton"));
  EXPECT_FALSE(review.gameObject().activeSelf());
  EXPECT_TRUE(openedUrls.empty());

  // After the simulated restart the answer must come from the folder. Stage 5 with 6 unlocked
  // would ask again if permission were left, so silence there proves the refusal was kept.
  OpenPrefs();
  EXPECT_FALSE(prefs->CanAskToReview());
  // Drops the id recorded for the first prompt, which would otherwise make the last check fail.
  opened.clear();
  Complete(5, 6);
  Seconds(1.5f);
  EXPECT_TRUE(opened.empty());
}

TEST_F(LevelCompleteMenuTest, YesOpensTheStorePageAndEndsThePrompts) {
  // Stage 2 with 3 unlocked brings up the prompt, and 1.1 s takes the test past the delay so that
  // its button can be clicked.
  Complete(2, 3);
  Seconds(1.1f);
  ASSERT_TRUE(Click("ReviewYesButton"));
  EXPECT_EQ(openedUrls, std::vector<std::string>{"market://details?id=" + device.packageId()});
  EXPECT_FALSE(review.gameObject().activeSelf());
  OpenPrefs();
  EXPECT_FALSE(prefs->CanAskToReview());
}

// Closing without an answer is not a refusal: permission must still be there after the preferences
// are opened again.
TEST_F(LevelCompleteMenuTest, ClosingThePromptAnotherWayKeepsAsking) {
  Complete(2, 3);
  Seconds(1.1f);
  review.CloseMenu();
  OpenPrefs();
  EXPECT_TRUE(prefs->CanAskToReview());
}

TEST_F(LevelCompleteMenuTest, TheBackKeyDismissesThePromptAndItComesAgainLater) {
  // The listener must not open the prompt here, as the manager has to open it to know which menu
  // is on top when the back key comes.
  openReviewDirectly = false;
  auto& closed = engine.assets().Create<game::StringGameEvent>("OnCloseMenuEvent");
  auto& levelCompleteID = engine.assets().Create<game::StringVariable>("LevelCompleteMenuID");
  levelCompleteID.SetValue("LevelCompleteMenu");
  game::MenuManager* manager = nullptr;
  {
    engine::Scene::Batch batch(engine.scene());
    engine::GameObject& o = engine.scene().CreateObject("MenuManager");
    manager = &o.AddComponent<game::MenuManager>();
    auto& onClose = o.AddComponent<game::StringGameEventListener>();
    onClose.Event = &closed;
    onClose.Response.Add(manager, &game::MenuManager::OnCloseMenu);
    auto& onOpen = o.AddComponent<game::StringGameEventListener>();
    onOpen.Event = openMenu;
    // OpenMenu is overloaded, so the cast picks the version that takes just an id, matching what
    // the event delivers.
    onOpen.Response.Add(manager, static_cast<void (game::MenuManager::*)(std::string_view)>(
                                     &game::MenuManager::OpenMenu));
  }
  menu.id = &levelCompleteID;
  review.id = reviewID;
  // Each menu needs the close event to report back to the manager and a place in its list to be
  // found by id. This is done before the manager's Init.
  for (game::Menu* m : {static_cast<game::Menu*>(&menu), static_cast<game::Menu*>(&review)}) {
    m->onCloseMenuEvent = &closed;
    m->openMenuEvent = openMenu;
    manager->menus.push_back(m);
  }
  manager->Init();
  // The values are set by hand because Complete would call OpenMenu on the menu itself, and the
  // manager would not have it among its opened menus.
  gameState->currentStage = 2;
  prefs->userModel().unlocked_stage = 3;
  playerState->currentScore = 10;
  manager->OpenMenu("LevelCompleteMenu");
  Seconds(1.1f);
  ASSERT_TRUE(review.gameObject().activeSelf());
  // One press closes the prompt alone and leaves the level-complete menu beneath it open. The key
  // is injected first and takes effect in the frame that follows.
  input.InjectKeyDown(engine::KeyCode::Escape);
  Frame();
  EXPECT_FALSE(review.gameObject().activeSelf());
  EXPECT_TRUE(menu.gameObject().activeSelf());
  OpenPrefs();
  EXPECT_TRUE(prefs->CanAskToReview());
}

}  // namespace
