/*
 * Checks that ChangeBgSprite switches on the picture whose id the current stage's theme names. The
 * fixture sets up three stages, whose themes name an id that a picture has, an id that no picture
 * has, and no id at all, and then gives the background three pictures. The test picks a stage
 * through the shared game state, runs the change and reads which pictures are active.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/StringVariable.h"
#include "game/gameplay/Background.h"
#include "game/gameplay/BackgroundItem.h"
#include "tests/game/gameplay/BackgroundTestWorld.h"

namespace {

using backdrop_test::BackdropWorld;

class BackgroundTest : public ::testing::Test {
 protected:
  BackgroundTest() {
    world.AddStageTheme({}, "bg_b");
    world.AddStageTheme({}, "bg_missing");
    world.AddStageTheme({});
    // Has to come after the three themes are added, since it builds the maps from what the
    // collections hold at that moment.
    world.InitCollections();
    background = &world.engine.scene().CreateObject("Background").AddComponent<game::Background>();
    background->gameStateSO = &world.gameState;
    background->levelCollectionSO = &world.levels;
    for (const char* id : {"bg_a", "bg_b", "bg_c"}) {
      auto& variable = world.assets.Create<game::StringVariable>(std::string(id) + "/id");
      variable.SetValue(id);
      auto& item = world.engine.scene().CreateObject(id).AddComponent<game::BackgroundItem>();
      item.id = &variable;
      background->backgroundItems.push_back(&item);
    }
  }

  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const game::BackgroundItem* item : background->backgroundItems) {
      shown.push_back(item->gameObject().activeSelf());
    }
    return shown;
  }

  BackdropWorld world;
  game::Background* background = nullptr;
};

TEST_F(BackgroundTest, ShowsOnlyThePictureTheStagesThemeNames) {
  world.gameState.currentStage = 0;
  background->ChangeBgSprite();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(background->backgroundItems[1]->ID(), "bg_b");

  // An id that matches no picture hides them all.
  world.gameState.currentStage = 1;
  background->ChangeBgSprite();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));

  // A theme without an id leaves the pictures as they are.
  world.gameState.currentStage = 0;
  // Stage 0 puts bg_b back on first: stage 1 left everything hidden, and pictures left alone would
  // then look the same as pictures hidden.
  background->ChangeBgSprite();
  world.gameState.currentStage = 2;
  background->ChangeBgSprite();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

}  // namespace
