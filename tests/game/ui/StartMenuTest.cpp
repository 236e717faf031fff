/*
 * Tests the start menu by pressing its buttons by name and reading the resulting state. The
 * fixture builds the menu under the scene's root, gives it preferences, an id and a start event,
 * and then calls Init. The tests change the gold in the shared user model, which the menu reads
 * when it is opened or refreshed, and count or record the events its buttons raise.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/GameEvent.h"
#include "game/core/GameUtil.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/StartMenu.h"
#include "tests/game/ui/MenuArtScene.h"

namespace {

class StartMenuTest : public menutest::MenuArtScene {
 protected:
  // The menu is a reference, so it is built in the initialiser list; its assets are attached in
  // the body, before Init runs.
  StartMenuTest() : menu(game::StartMenu::Build(Root(), art)) {
    prefs = &engine.assets().Create<game::PlayerPrefSO>("PlayerPrefSO");
    start = &engine.assets().Create<game::GameEvent>("GameStartEvent");
    id = &engine.assets().Create<game::StringVariable>("StartMenuID");
    id->SetValue("StartMenu");
    menu.id = id;
    menu.playerPrefSO = prefs;
    menu.gameStartEvent = start;
    menu.Init();
  }

  game::StartMenu& menu;
  game::PlayerPrefSO* prefs = nullptr;
  game::GameEvent* start = nullptr;
  game::StringVariable* id = nullptr;
};

TEST_F(StartMenuTest, GoldIsShownWithSeparatorsAndTheGachaHintFromTheSpinCost) {
  struct Case {
    std::int64_t gold;
    bool hint;
  };
  // The hint's limit is 5000 gold inclusive, so 4999 hides it. The last case, 2 to the power 40,
  // is beyond 32 bits and would go wrong if the amount were narrowed. Each pass reopens the menu
  // to make it read the new gold.
  for (const Case c :
       {Case{5000, true}, Case{4999, false}, Case{0, false}, Case{std::int64_t{1} << 40, true}}) {
    prefs->userModel().gold = c.gold;
    menu.OpenMenu();
    EXPECT_EQ(menu.gachaNotificationIcon->activeSelf(), c.hint) << c.gold;
  }
  prefs->userModel().gold = 1234567;
  // Refreshes the label while the menu stays open.
  menu.UpdatePlayerInfo();
  EXPECT_EQ(menu.goldText->text(), game::GameUtil::FormatDouble(1234567));
}

TEST_F(StartMenuTest, TheStartButtonClosesTheMenuAndStartsTheRun) {
  // Kept as a reference, because a copy would stay at its first value while the counter went on.
  int& starts = CountRaises(*start);
  prefs->userModel().gold = 6200;
  menu.OpenMenu();
  EXPECT_FALSE(menu.settingBg->activeSelf());
  ASSERT_TRUE(Click("SettingButton"));
  EXPECT_TRUE(menu.settingBg->activeSelf());
  Screenshot("menu_start.png");
  ASSERT_TRUE(Click("SettingButton"));
  EXPECT_FALSE(menu.settingBg->activeSelf());
  ASSERT_TRUE(Click("StartButton"));
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(menu.gameObject().activeSelf());
}

TEST_F(StartMenuTest, TheLevelButtonAsksForTheLevelMenuAndStaysOpen) {
  auto& openMenu = engine.assets().Create<game::StringGameEvent>("OpenMenuEvent");
  auto& levelMenuID = engine.assets().Create<game::StringVariable>("LevelMenuID");
  levelMenuID.SetValue("LevelMenu");
  menu.openMenuEvent = &openMenu;
  menu.levelMenuID = &levelMenuID;
  std::vector<std::string> opened;
  {
    // The listener gets its event and response inside this scope, before the batch ends.
    engine::Scene::Batch batch(engine.scene());
    auto& listener =
        engine.scene().CreateObject("Open").AddComponent<game::StringGameEventListener>();
    listener.Event = &openMenu;
    listener.Response.Add([&opened](std::string_view id) { opened.emplace_back(id); });
  }
  menu.OpenMenu();
  ASSERT_TRUE(Click("LevelButton"));
  EXPECT_EQ(opened, std::vector<std::string>{"LevelMenu"});
  EXPECT_TRUE(menu.gameObject().activeSelf());
}

}  // namespace
