/*
 * Checks the stage-selection menu: which stages a page shows, which can be tapped, and how the
 * page buttons behave. The menu holds one fixed set of item buttons and gives them new stage
 * numbers when the page changes. Open sets the highest unlocked stage and opens the menu;
 * ExpectPage then compares the whole page with it. Stages count from zero in the data and from one
 * in captions and object names.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/StringVariable.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/scene/MenuBuilder.h"
#include "game/ui/LevelItem.h"
#include "game/ui/LevelMenu.h"
#include "tests/game/ui/MenuArtScene.h"

namespace {

using game::LevelMenu;

class LevelMenuTest : public menutest::MenuArtScene {
 protected:
  // Members are initialised in the order they are declared, and the item registration takes
  // gameState, prefs and restart. These three must therefore stay declared above menu, or it would
  // be handed pointers not yet set.
  LevelMenuTest()
      : gameState(&engine.assets().Create<game::GameStateSO>("GameStateSO")),
        prefs(&engine.assets().Create<game::PlayerPrefSO>("PlayerPrefSO")),
        restart(&engine.assets().Create<game::GameEvent>("GameRestartEvent")),
        menu(LevelMenu::Build(Root(), art,
                              game::MenuBuilder::RegisterLevelItem(engine.assets(), art, gameState,
                                                                   prefs, restart))) {
    auto& id = engine.assets().Create<game::StringVariable>("LevelMenuID");
    id.SetValue("LevelMenu");
    menu.id = &id;
    menu.playerPrefSO = prefs;
    menu.dynamicPoolSO = &engine.assets().Create<game::DynamicPoolSO>("DynamicPoolSO");
    menu.Init();
  }

  // Takes the index of the highest open stage, not a count: 4 opens the five stages 0 to 4.
  void Open(int unlockedStage) {
    prefs->userModel().unlocked_stage = unlockedStage;
    menu.OpenMenu();
  }
  // The stages shown enabled on the current page, as the first and last caption; and how many.
  void ExpectPage(int firstStage, int enabled) {
    const auto& items = menu.LevelItems();
    // Stops the helper on a wrong size, since the loop below indexes up to the limit.
    ASSERT_EQ(items.size(), static_cast<std::size_t>(LevelMenu::limit));
    int count = 0;
    for (int i = 0; i < LevelMenu::limit; ++i) {
      const game::LevelItem& item = *items[static_cast<std::size_t>(i)];
      const int stage = firstStage + i;
      EXPECT_EQ(item.level, stage);
      EXPECT_EQ(item.gameObject().name(), "LevelItem " + std::to_string(stage + 1));
      // Items are reused between pages, so their order among the siblings must still match the
      // order of the stages.
      EXPECT_EQ(item.gameObject().transform().GetSiblingIndex(), i);
      if (item.button->interactable()) {
        ++count;
        EXPECT_EQ(item.levelText->text(), std::to_string(stage + 1));
      } else {
        EXPECT_EQ(item.levelText->text(), "");
      }
    }
    EXPECT_EQ(count, enabled) << "from stage " << firstStage;
  }
  bool NextShown() const { return menu.nextPageButton->gameObject().activeSelf(); }
  bool PreviousShown() const { return menu.previousPageButton->gameObject().activeSelf(); }

  game::GameStateSO* gameState;
  game::PlayerPrefSO* prefs;
  game::GameEvent* restart;
  LevelMenu& menu;
};

TEST_F(LevelMenuTest, FiveStagesOpenFitOnePage) {
  Open(4);
  ExpectPage(0, 5);
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(PreviousShown());
  Frame();
  Screenshot("menu_levels.png");
}

// Four-digit stage numbers fit their tiles on one line.
TEST_F(LevelMenuTest, LongStageNumbersFitTheirTiles) {
  // Index 1099 opens 1100 stages. Page 10 starts at index 1000, so its hundred items show 1001 to
  // 1100, all with four digits.
  Open(1099);
  while (menu.CurrentPage() < 10) {
    menu.NextPage();
  }
  ExpectPage(1000, 100);
  Frame();
  for (const game::LevelItem* item : menu.LevelItems()) {
    if (item->button->interactable()) {
      ExpectOneLineInside(*item->levelText);
    }
  }
  Screenshot("menu_levels_four_digits.png");
}

// The hundred open stages fill page 0 exactly, yet a next page is offered. It starts at stage 100,
// where nothing is open, and is the last one.
TEST_F(LevelMenuTest, AHundredStagesOpenLeadToABlankSecondPage) {
  Open(99);
  ExpectPage(0, 100);
  EXPECT_TRUE(NextShown());
  menu.NextPage();
  ExpectPage(100, 0);
  EXPECT_FALSE(NextShown());
  EXPECT_TRUE(PreviousShown());
}

// With index 150 open there are 151 stages: 100 on the first page and 51, from 100 to 150, on the
// second.
TEST_F(LevelMenuTest, PagesReuseTheSameButtonsAndThePageSurvivesClosing) {
  Open(150);
  EXPECT_TRUE(NextShown());
  EXPECT_FALSE(PreviousShown());
  const game::LevelItem* first = menu.LevelItems().front();
  Frame();
  ASSERT_TRUE(Click("NextPageButton"));
  EXPECT_EQ(menu.CurrentPage(), 1);
  ExpectPage(100, 51);
  EXPECT_FALSE(NextShown());
  EXPECT_TRUE(PreviousShown());
  // The same object must stand first on both pages, which shows that items are given new stages
  // rather than created again.
  EXPECT_EQ(menu.LevelItems().front(), first);
  menu.CloseMenu();
  Open(150);
  EXPECT_EQ(menu.CurrentPage(), 1);
  ExpectPage(100, 51);
  ASSERT_TRUE(Click("PreviousPageButton"));
  ExpectPage(0, 100);
}

// With index 10 the last open stage is named LevelItem 11. LevelItem 7 is index 6 and starts that
// stage, while LevelItem 12 is blank, so a tap changes neither the stage nor the event count.
TEST_F(LevelMenuTest, TappingAStagePlaysItAndABlankOneCannotBeTapped) {
  int& restarts = CountRaises(*restart);
  gameState->currentStage = 2;
  Open(10);
  Frame();
  ASSERT_TRUE(Click("LevelItem 7"));
  EXPECT_EQ(gameState->currentStage, 6);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(Click("LevelItem 12"));
  EXPECT_EQ(gameState->currentStage, 6);
  EXPECT_EQ(restarts, 1);
}

}  // namespace
