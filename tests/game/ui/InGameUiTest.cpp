/*
 * Checks the display shown during a run: stage badges, score, progress bar, score popups and the
 * debug button. The fixture wires the menu to new state assets, a pool and a popup template, then
 * calls Init. Tests change the shared state and either call the menu directly or run a frame,
 * after which the widgets must show the new values or keep the old ones. Popups are replaced by a
 * recording component, so what the menu passes on and which objects it reuses can be read from the
 * started list.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiText.h"
#include "game/core/DynamicPoolSO.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"
#include "game/ui/InGameUi.h"
#include "tests/game/ui/MenuArtScene.h"

namespace {

using game::GameState;
using game::InGameUi;

// Stands in for the popup: remembers what it was started with.
class FakePopup : public engine::Component {
 public:
  // Both fields are overwritten by the start hook each time the object is handed out, so a reused
  // popup holds the data of its latest spawn.
  engine::Vector2 position;
  game::ScoreData data;
};

class InGameUiTest : public menutest::MenuArtScene {
 protected:
  InGameUiTest() : menu(InGameUi::Build(Root(), art)) {
    auto& assets = engine.assets();
    gameState = &assets.Create<game::GameStateSO>("GameStateSO");
    playerState = &assets.Create<game::PlayerStateSO>("PlayerStateSO");
    levelComplete = &assets.Create<game::GameEvent>("LevelCompleteEvent");
    pool = &assets.Create<game::DynamicPoolSO>("DynamicPoolSO");
    level = &assets.Create<game::LevelSO>("Level");
    // The object is created under the parent handed in, which lets a test check where the menu
    // puts its popups.
    popup = &assets.Create<engine::Template>(
        "ScoreEffect", [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
          engine::GameObject& o = scene.CreateObject("ScoreEffect", parent);
          o.AddComponent<FakePopup>();
          return o;
        });
    menu.gameStateSO = gameState;
    menu.playerStateSO = playerState;
    menu.levelCompleteEvent = levelComplete;
    menu.dynamicPoolSO = pool;
    menu.scoreEffectPrefab = popup;
    // Runs once per spawn and appends even when the object has been used before, so started may
    // hold the same pointer twice.
    menu.startScoreEffect = [this](engine::GameObject& o, engine::Vector2 p, game::ScoreData d) {
      auto* fake = o.GetComponent<FakePopup>();
      fake->position = p;
      fake->data = d;
      started.push_back(fake);
    };
    menu.Init();
  }

  // The tests vary x alone, since the bar compares it with the player's x. Each call makes another
  // building and leaves the earlier ones in the scene.
  game::Building& LastBuildingAt(float x) {
    engine::Scene::Batch batch(engine.scene());
    auto& b = engine.scene().CreateObject("Last").AddComponent<game::Building>();
    b.Init(*level, 9, {x, -5.0f}, nullptr);
    return b;
  }

  InGameUi& menu;
  game::GameStateSO* gameState = nullptr;
  game::PlayerStateSO* playerState = nullptr;
  game::GameEvent* levelComplete = nullptr;
  game::DynamicPoolSO* pool = nullptr;
  game::LevelSO* level = nullptr;
  engine::Template* popup = nullptr;
  // In order of spawning, repeats included. The components belong to the scene, not to this list.
  std::vector<FakePopup*> started;
};

TEST_F(InGameUiTest, ShowsTheStageTheNextOneAndTheScore) {
  // After Init the button is hidden, before the menu has been opened at all.
  EXPECT_FALSE(menu.debugEndButton->activeSelf());
  // Stages are counted from zero and shown from one: index 0 reads as 1, with 2 as the next.
  gameState->currentStage = 0;
  playerState->currentScore = 7;
  menu.OpenMenu();
  EXPECT_EQ(menu.currentStageText->text(), "1");
  EXPECT_EQ(menu.nextStageText->text(), "2");
  EXPECT_EQ(menu.playerScoreText->text(), "7");
  playerState->currentScore = 19;
  menu.UpdateScore(true);
  EXPECT_EQ(menu.playerScoreText->text(), "19");
}

// The badges hold every stage the game can lay out on one line: long numbers are drawn smaller
// rather than broken over two lines or past the badge.
TEST_F(InGameUiTest, LongStageNumbersFitTheirBadgesOnOneLine) {
  menu.gameObject().SetActive(true);
  // The badges show the index plus one and plus two: 8 gives 9 and 10, 998 gives 999 and 1000, so
  // these two cases cross into a further digit. The last case is the top of the allowed range.
  for (const int stage : {8, 998, 3999, game::LevelCollectionSO::MAX_STAGE - 1}) {
    SCOPED_TRACE(stage);
    gameState->currentStage = stage;
    menu.OpenMenu();
    // The measured size is that of the text as last drawn, so a frame has to run after the texts
    // change.
    Frame();
    ExpectOneLineInside(*menu.currentStageText);
    ExpectOneLineInside(*menu.nextStageText);
  }
}

TEST_F(InGameUiTest, TheBarFollowsThePlayerOnlyWhileARunIsOnAndKeepsItsValueOtherwise) {
  gameState->currentStage = 11;
  menu.OpenMenu();
  gameState->currentGameState = GameState::InGame;
  gameState->currentLastBuilding = &LastBuildingAt(40.0f);
  // 24 of 40 units is 0.6 of the way.
  playerState->currentPosition = {24.0f, 0.0f};
  Frame();
  EXPECT_NEAR(menu.gameProgressSlider->value(), 0.6f, 1e-5f);
  Screenshot("menu_in_game.png");

  gameState->currentGameState = GameState::GameOver;
  // 4 of 40 would be 0.1, so a bar still at 0.6 proves that it ignored the move once the run was
  // over.
  playerState->currentPosition = {4.0f, 0.0f};
  Frame();
  EXPECT_NEAR(menu.gameProgressSlider->value(), 0.6f, 1e-5f);

  // A last building standing at x 0 gives no ratio to show.
  gameState->currentGameState = GameState::InGame;
  gameState->currentLastBuilding = &LastBuildingAt(0.0f);
  // Player and building both at 0 would make the ratio 0/0, and the move to x 3 below would make
  // it 3/0. Neither result may reach the slider.
  playerState->currentPosition = {0.0f, 0.0f};
  Frame();
  EXPECT_NEAR(menu.gameProgressSlider->value(), 0.6f, 1e-5f);
  playerState->currentPosition = {3.0f, 0.0f};
  Frame();
  EXPECT_NEAR(menu.gameProgressSlider->value(), 0.6f, 1e-5f);

  // With no last building during a run the frame must pass without a dereference, and the bar
  // keeps its value.
  gameState->currentLastBuilding = nullptr;
  Frame();
  EXPECT_NEAR(menu.gameProgressSlider->value(), 0.6f, 1e-5f);
}

TEST_F(InGameUiTest, PopupsComeFromTheBoundedPoolUnderTheDisplay) {
  menu.OpenMenu();
  menu.SpawnScore({3.0f, 4.0f}, {2, 3});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]->position, (engine::Vector2{3.0f, 4.0f}));
  EXPECT_EQ(started[0]->data, (game::ScoreData{2, 3}));
  EXPECT_EQ(started[0]->transform().parent(), &menu.gameObject().transform());
  // These spawns come on top of the first one, so the limit is passed by exactly one. The set then
  // holds as many popups as the limit allows, and the last spawn gets the first popup back.
  for (int i = 1; i <= InGameUi::SCORE_EFFECT_LIMIT; ++i) {
    menu.SpawnScore({0, 0}, {1, 1});
  }
  const std::set<FakePopup*> distinct(started.begin(), started.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(InGameUi::SCORE_EFFECT_LIMIT));
  EXPECT_EQ(started.back(), started.front());
}

TEST_F(InGameUiTest, TheDebugButtonEndsTheLevel) {
  int& completes = CountRaises(*levelComplete);
  menu.OpenMenu();
  // The button starts hidden and Click needs a reachable widget, so it is switched on by hand.
  menu.debugEndButton->SetActive(true);
  ASSERT_TRUE(Click("DebugEndButton"));
  EXPECT_EQ(completes, 1);
}

}  // namespace
