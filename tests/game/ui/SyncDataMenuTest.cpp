/*
 * Tests the menu that lets the player choose between the local and the server record. The fixture
 * saves a local record, places a server record in the game state with the choice marked as
 * pending, and records the save and lay-out events. Opening the menu fills the labels from both
 * records; each choice then updates the preferences, clears the pending mark and asks for a save.
 * A separate test covers how the last-saved time is formatted.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/FileCredentialStore.h"
#include "engine/ui/UiText.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/BoolGameEventListener.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/ui/SyncDataMenu.h"
#include "tests/game/data/ScopedTimeZone.h"
#include "tests/game/ui/MenuArtScene.h"

namespace {

using game::SyncDataMenu;

// The data-sync menu over a local record (gold 1500, stage index 2) and a server record (gold
// 9000, stage index 7), with its save and lay-out channels recorded.
class SyncDataMenuTest : public menutest::MenuArtScene {
 protected:
  SyncDataMenuTest() : credentials(data.path()), menu(SyncDataMenu::Build(Root(), art)) {
    auto& assets = engine.assets();
    prefs = &assets.Create<game::PlayerPrefSO>("PlayerPrefSO");
    prefs->Attach(*store, credentials);
    prefs->ResetState();
    prefs->userModel().gold = 1500;
    prefs->userModel().unlocked_stage = 2;
    prefs->userModel().save_id = "LOCALSAVE";
    // Saving gives the local record its update time, which the local label needs in order to show
    // something other than a dash.
    prefs->SaveUserInPlayerPref();
    state = &assets.Create<game::GameStateSO>("GameStateSO");
    protocol::UserModel server;
    server.gold = 9000;
    server.unlocked_stage = 7;
    server.save_id = "SERVERSAVE";
    server.updated_at = "";
    state->tempServerUserModel = server;
    state->isSyncChoicePending = true;
    save = &assets.Create<game::BoolGameEvent>("networkSaveMeEvent");
    pending = &assets.Create<game::GameEvent>("gamePendingEvent");
    pendingRaises = &CountRaises(*pending);
    {
      engine::Scene::Batch batch(engine.scene());
      auto& listener =
          engine.scene().CreateObject("Save").AddComponent<game::BoolGameEventListener>();
      listener.Event = save;
      // The check runs at the moment of the raise, so it proves an order: the menu must clear the
      // pending mark before it asks for the save, not afterwards.
      listener.Response.Add([this](bool background) {
        saves.push_back(background);
        EXPECT_FALSE(state->isSyncChoicePending) << "the save may go out now";
      });
    }
    menu.playerPrefSO = prefs;
    menu.gameStateSO = state;
    menu.networkSaveMeEvent = save;
    menu.gamePendingEvent = pending;
  }

  engine::FileCredentialStore credentials;
  SyncDataMenu& menu;
  game::PlayerPrefSO* prefs = nullptr;
  game::GameStateSO* state = nullptr;
  game::BoolGameEvent* save = nullptr;
  game::GameEvent* pending = nullptr;
  int* pendingRaises = nullptr;
  std::vector<bool> saves;
};

// Stages are stored as indexes from zero and shown from one, so index 2 reads "3" and index 7
// reads "8".
TEST_F(SyncDataMenuTest, TheSixLabelsShowBothRecords) {
  menu.OpenMenu();
  EXPECT_EQ(menu.localGoldText->text(), "1,500");
  EXPECT_EQ(menu.localUnlockedStageText->text(), "3");
  EXPECT_EQ(menu.serverGoldText->text(), "9,000");
  EXPECT_EQ(menu.serverUnlockedStageText->text(), "8");
  EXPECT_EQ(menu.serverUpdatedAtText->text(), "-") << "never saved";
  EXPECT_NE(menu.localUpdatedAtText->text(), "-") << "opened after a local save";
}

TEST(SyncDataMenuTime, LastSavedReadsInTheDevicesTimeOrDash) {
  // In this notation the sign is reversed: minus eight means east of UTC.
  const testing_support::ScopedTimeZone zone("CST-8");  // eight hours ahead of UTC
  struct Case {
    const char* stored;
    const char* shown;
  };
  // With or without the Z, 09:06 is taken as UTC and becomes 17:06, shown as 5:06 PM. The third
  // case already carries +08:00, so it names the same moment, and its fraction is ignored. 16:30
  // on 31 December passes midnight into the new year. Text that is no date, or a day such as 30
  // February, gives a dash.
  for (const Case c : {Case{"2021-03-04T09:06:00Z", "04 March 2021 5:06 PM"},
                       Case{"2021-03-04T09:06:00", "04 March 2021 5:06 PM"},
                       Case{"2021-03-04T17:06:00.1234567+08:00", "04 March 2021 5:06 PM"},
                       Case{"2021-12-31T16:30:00Z", "01 January 2022 12:30 AM"}, Case{"", "-"},
                       Case{"yesterday", "-"}, Case{"2021-02-30T00:00:00Z", "-"}}) {
    EXPECT_EQ(SyncDataMenu::FormatSavedAt(c.stored), c.shown) << c.stored;
  }
}

TEST_F(SyncDataMenuTest, KeepingTheServersRecordWhilePendingTakesItsStageThenSavesIt) {
  // Only in the Pending state may the stage change: it goes from 2 to the server's 7, and one
  // raise has it laid out again.
  state->currentGameState = game::GameState::Pending;
  state->currentStage = 2;
  menu.OpenMenu();
  menu.OnUseServerDataClick();
  EXPECT_EQ(prefs->userModel().gold, 9000);
  // The server's record is not copied whole: its gold is taken, but the save id remains that of
  // this device.
  EXPECT_EQ(prefs->userModel().save_id, "LOCALSAVE") << "the local save id stays";
  EXPECT_EQ(state->currentStage, 7);
  EXPECT_EQ(*pendingRaises, 1) << "the stage is laid out again";
  EXPECT_EQ(saves, (std::vector<bool>{false}));
  EXPECT_FALSE(menu.gameObject().activeSelf());
}

TEST_F(SyncDataMenuTest, DuringARunTheStageStaysAndKeepingLocalSendsTheLocalRecord) {
  state->currentGameState = game::GameState::InGame;
  state->currentStage = 2;
  menu.OpenMenu();
  menu.OnUseServerDataClick();
  EXPECT_EQ(state->currentStage, 2);
  EXPECT_EQ(*pendingRaises, 0);

  // The first choice left 9000 gold and cleared the pending mark, so both are put back before the
  // second choice is tried.
  prefs->userModel().gold = 1500;
  state->isSyncChoicePending = true;
  menu.OpenMenu();
  menu.OnUseLocalDataClick();
  EXPECT_EQ(prefs->userModel().gold, 1500);
  // Both choices send a save, each with false as its argument; the list still holds the one from
  // the first half.
  EXPECT_EQ(saves, (std::vector<bool>{false, false}));
}

}  // namespace
