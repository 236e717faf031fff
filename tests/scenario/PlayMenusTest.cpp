#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/core/ScoreData.h"
#include "game/core/Vector2ScoreDataGameEvent.h"
#include "game/gameplay/ScoreEffect.h"
#include "game/scene/SceneChannels.h"
#include "game/ui/localization/LocalizationService.h"
#include "tests/scenario/ConsoleRun.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A data folder two games in a row share, as one player's device would.
class SharedData : public ::testing::Test {
 protected:
  SharedData()
      : dir(fs::path(::testing::TempDir()) /
            ("skyleap-menus-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    fs::remove_all(dir);
  }
  ~SharedData() override { fs::remove_all(dir); }

  ConsoleRun Run(const std::string& script,
                 engine::AdOutcome ads = engine::AdOutcome::Ready) const {
    ScenarioGame::Setup setup;
    setup.dataDir = dir;
    setup.ads = ads;
    return RunConsole(script, setup);
  }

  fs::path dir;
};

// Stage 1 beaten roof by roof: the level-complete menu shows the score and its gold, the gold is
// the player's, and the next button lays out stage 2. A new start on the same device keeps both,
// and the level list replays stage 1 but keeps stage 3 locked.
TEST_F(SharedData, ACompletedStagePaysGoldAndBothSurviveARestart) {
  const ConsoleRun first =
      Run("click StartButton\n"
          "jumpto 1\njumpto 2\njumpto 3\njumpto 4\njumpto 5\n"
          "state\n"
          "click NextButton\n"
          "state\n");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_EQ(first.states.size(), 2u);
  const json& complete = first.states[0];
  EXPECT_EQ(complete["menus"].back(), "LevelCompleteMenu");
  const int score = complete["player"]["score"].get<int>();
  EXPECT_GE(score, 5) << "at least a point per roof";
  EXPECT_EQ(complete["texts"]["ScoreText"], std::to_string(score));
  EXPECT_EQ(complete["texts"]["RewardText"], "+" + std::to_string(score));
  EXPECT_EQ(complete["user"]["gold"], score);
  EXPECT_EQ(complete["user"]["unlocked_stage"], 1);

  const json& next = first.states[1];
  EXPECT_EQ(next["current_stage"], 1);
  EXPECT_EQ(next["game_state"], "Pending");
  EXPECT_EQ(next["menus"], json::array({"StartMenu"}));
  EXPECT_EQ(next["buildings"].size(), 6u) << "stage 2 plays the first level again";

  const ConsoleRun again = Run("state\nclick LevelButton\nstate\nclick LevelItem 1\nstate\n");
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  ASSERT_EQ(again.states.size(), 3u);
  const json& restarted = again.states[0];
  EXPECT_EQ(restarted["current_stage"], 1);
  EXPECT_EQ(restarted["user"]["gold"], score);
  EXPECT_EQ(restarted["texts"]["GoldText"], std::to_string(score));

  std::map<std::string, bool> items;
  for (const json& widget : again.states[1]["widgets"]) {
    items[widget["name"].get<std::string>()] = widget["interactable"].get<bool>();
  }
  EXPECT_TRUE(items["LevelItem 1"]);
  EXPECT_TRUE(items["LevelItem 2"]);
  EXPECT_FALSE(items["LevelItem 3"]);
  const json& replay = again.states[2];
  EXPECT_EQ(replay["current_stage"], 0);
  EXPECT_EQ(replay["menus"], json::array({"StartMenu"}));
}

// A fall offers the revive video. Watched to the end, it puts the character back on the roof it
// last confirmed and the run goes on, with no second offer; skipped, the run stays over.
TEST_F(SharedData, AWatchedVideoRevivesOnTheConfirmedRoofASkippedOneDoesNot) {
  const char* script =
      "click StartButton\n"
      "jumpto 1\njumpto 2\n"
      "fall\n"
      "state\n"
      "click ReviveButton\n"
      "wait 1.5\n"
      "state\n";
  const ConsoleRun watched = Run(script, engine::AdOutcome::Ready);
  ASSERT_EQ(watched.exitCode, 0) << watched.errors;
  ASSERT_EQ(watched.states.size(), 2u);
  const json& fallen = watched.states[0];
  EXPECT_EQ(fallen["game_state"], "GameOver");
  EXPECT_TRUE(fallen["can_revive"].get<bool>());
  EXPECT_EQ(fallen["menus"].back(), "GameOverMenu");
  EXPECT_TRUE(fallen["ads"]["ready"].get<bool>());

  const json& revived = watched.states[1];
  EXPECT_EQ(revived["game_state"], "InGame");
  EXPECT_FALSE(revived["can_revive"].get<bool>());
  EXPECT_EQ(revived["menus"].back(), "InGameUi");
  EXPECT_EQ(revived["player"]["confirmed_building"], 2);
  const json& roof = revived["buildings"][2];
  const float x = revived["player"]["x"].get<float>();
  EXPECT_GE(x, roof["left"].get<float>());
  EXPECT_LE(x, roof["right"].get<float>());
  EXPECT_EQ(revived["player"]["score"], fallen["player"]["score"]);

  // While no video is ready the button says it is loading, in the player's language.
  const ConsoleRun waiting =
      Run("click StartButton\njumpto 1\nfall\nclick ReviveButton\nwait 0.5\nstate\n",
          engine::AdOutcome::Never);
  ASSERT_EQ(waiting.exitCode, 0) << waiting.errors;
  ASSERT_EQ(waiting.states.size(), 1u);
  EXPECT_EQ(waiting.states[0]["texts"]["LoadingText"], "Loading…");

  const ConsoleRun skipped = Run(script, engine::AdOutcome::Skip);
  ASSERT_EQ(skipped.exitCode, 0) << skipped.errors;
  ASSERT_EQ(skipped.states.size(), 2u);
  const json& still = skipped.states[1];
  EXPECT_EQ(still["game_state"], "GameOver");
  EXPECT_EQ(still["menus"].back(), "GameOverMenu");
}

// The language picked in settings is the one the next start speaks.
TEST_F(SharedData, TraditionalChinesePickedInSettingsSurvivesARestart) {
  const ConsoleRun first =
      Run("click SettingButton\n"
          "click LanguageButton\n"
          "click ZH_TW\n"
          "click SettingsCloseButton\n"
          "state\n");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_EQ(first.states.size(), 1u);
  EXPECT_EQ(first.states[0]["language"], "ZH_TW");
  EXPECT_EQ(first.states[0]["prefs"]["language"], "ZH_TW");

  const ConsoleRun again = Run("state\n");
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  ASSERT_EQ(again.states.size(), 1u);
  const json& s = again.states[0];
  EXPECT_EQ(s["language"], "ZH_TW");
  EXPECT_EQ(s["menus"], json::array({"StartMenu"}));
  EXPECT_EQ(s["texts"]["Label"], "開始") << "the start button";
  EXPECT_EQ(s["texts"]["Label#2"], "關卡") << "the level button";
}

// The score popup's "BONUS!" takes the font of the language's script, as every label does: in
// Chinese the Latin font would show empty boxes.
TEST(ScorePopup, TakesTheFontOfTheLanguage) {
  ScenarioGame game(5);
  ASSERT_TRUE(game.opened());
  const auto* fonts = game.platform().engine().Find<engine::FontRegistry>();
  ASSERT_NE(fonts, nullptr);
  game.scene().channels().gameStartEvent->Raise();
  game.Frames(1);
  struct Case {
    const char* language;
    engine::FontRole role;
    const char* text;
  };
  for (const Case& c : {Case{"ZH_CN", engine::FontRole::Chinese, "奖励！\n1x2"},
                        Case{"EN", engine::FontRole::Latin, "BONUS!\n1x2"},
                        Case{"ZH_TW", engine::FontRole::Chinese, "獎勵！\n1x2"}}) {
    SCOPED_TRACE(c.language);
    game::LocalizationService::Instance()->SetLocalization(c.language);
    game.scene().channels().spawnScoreEffectEvent->Raise({2.0f, -4.0f}, game::ScoreData{1, 2});
    // Popups go back to the pool inactive.
    std::vector<game::ScoreEffect*> popups;
    for (const engine::Transform* root : game.platform().engine().scene().roots()) {
      root->gameObject().GetComponentsInChildren(popups, true);
    }
    std::erase_if(popups, [](const game::ScoreEffect* p) { return !p->gameObject().activeSelf(); });
    ASSERT_EQ(popups.size(), 1u);
    const engine::UiText& label = *popups.back()->scoreText;
    EXPECT_EQ(label.text(), c.text);
    EXPECT_EQ(label.font(), fonts->Get(c.role, true));
    game.Frames(70);
  }
}

}  // namespace
}  // namespace scenario
