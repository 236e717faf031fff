/*
 * Checks when reaching a roof scores, and how much. The parameterised test puts the character at a
 * chosen corner and state, calls the trigger by hand, and compares the score, the current
 * building, the popup request and the update event. The last test goes straight to the player
 * state: PassBuilding books points counted from the last confirmed building, ConfirmState moves
 * that base forward, and ResetToConfirmedState drops whatever was booked since.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "game/core/Vector2ScoreDataGameEventListener.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace gameplay_test {
namespace {

using game::GameState;
using game::PlayerState;

struct TriggerCase {
  const char* name;
  PlayerState state;
  GameState gameState;
  Vector2 corner;  // the character's bottom-right corner
  bool enterCurrent;
  bool books;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TriggerCase& c, std::ostream* os) {
  *os << c.name;
}

class ScoreTrigger : public ::testing::Test,
                     public GameplayWorld,
                     public ::testing::WithParamInterface<TriggerCase> {};

// Building 1's roof corner is at (3.5, -2), its middle at (5, -2); the character left building 0.
TEST_P(ScoreTrigger, BooksOnlyAFurtherRoofReachedDuringARun) {
  const TriggerCase& c = GetParam();
  BuildTwoRoofsWithCharacter();
  int& updates = Count(updateScoreEvent);
  std::vector<std::pair<Vector2, game::ScoreData>> popups;
  {
    // Listeners are wired before they wake, as the scene does.
    engine::Scene::Batch batch(scene);
    GameObject& o = scene.CreateObject("Popups");
    auto& listener = o.AddComponent<game::Vector2ScoreDataGameEventListener>();
    listener.Event = &spawnScoreEffectEvent;
    listener.Response.Add(&o, [&](Vector2 at, game::ScoreData s) { popups.emplace_back(at, s); });
  }

  player->transform().SetParent(nullptr, true);
  // The position is the capsule's centre, 0.3 left of and 0.55 above its bottom-right corner, so
  // the corner (4, -2) puts the centre at (3.7, -1.45).
  player->transform().SetPosition({c.corner.x - 0.3f, c.corner.y + 0.55f, 0.0f});
  // Both states are written directly and no frame runs before the trigger call, so the character
  // cannot move on to another state first.
  playerState.currentState = c.state;
  gameState.currentGameState = c.gameState;
  game::Building& entered = c.enterCurrent ? *b0 : *b1;
  scoreTrigger->OnTriggerEnter(*entered.buildingBoxCollider2D);

  if (c.books) {
    EXPECT_EQ(playerState.currentScore, 1) << c.name;
    EXPECT_EQ(playerState.CurrentBuilding(), b1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].first, (Vector2{5.0f, 3.0f})) << "5 above the roof's middle";
    EXPECT_EQ(popups[0].second, (game::ScoreData{1, 1}));
    EXPECT_EQ(updates, 1);
  } else {
    // A refused entry must leave no trace at all: a popup or an update event without a booking
    // would be as wrong as the points themselves.
    EXPECT_EQ(playerState.currentScore, 0) << c.name;
    EXPECT_EQ(playerState.CurrentBuilding(), b0);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(updates, 0);
  }
}

// A roof counts as reached when the corner is at or past x 3.5, or at or above y -2. So (3.5, -6)
// books on x alone, while (3.4, -2.5) misses both. The corner (1, -2) is high enough, but the
// building entered is the current one, so nothing is booked.
INSTANTIATE_TEST_SUITE_P(
    Tests, ScoreTrigger,
    ::testing::Values(
        TriggerCase{
            "jumping onto it", PlayerState::Jump, GameState::InGame, {4.0f, -2.0f}, false, true},
        TriggerCase{
            "sliding onto it", PlayerState::Slide, GameState::InGame, {4.0f, -2.0f}, false, true},
        TriggerCase{"past its corner though below the roof",
                    PlayerState::Jump,
                    GameState::InGame,
                    {3.5f, -6.0f},
                    false,
                    true},
        TriggerCase{"idle", PlayerState::Idle, GameState::InGame, {4.0f, -2.0f}, false, false},
        TriggerCase{
            "charging", PlayerState::PrepareJump, GameState::InGame, {4.0f, -2.0f}, false, false},
        TriggerCase{"dead", PlayerState::Die, GameState::InGame, {4.0f, -2.0f}, false, false},
        TriggerCase{"pending", PlayerState::Jump, GameState::Pending, {4.0f, -2.0f}, false, false},
        TriggerCase{
            "game over", PlayerState::Jump, GameState::GameOver, {4.0f, -2.0f}, false, false},
        TriggerCase{"short of it and below",
                    PlayerState::Jump,
                    GameState::InGame,
                    {3.4f, -2.5f},
                    false,
                    false},
        TriggerCase{"the building it stands on",
                    PlayerState::Jump,
                    GameState::InGame,
                    {1.0f, -2.0f},
                    true,
                    false}));

TEST(ScoreTriggerBookings, SkippingBuildingsMultipliesTheStage) {
  GameplayWorld world;
  game::LevelSO& level = world.assets.Create<game::LevelSO>("row");
  const engine::Template& tpl = world.BuildingTemplate("b", 2.0f);
  std::vector<game::Building*> row;
  for (int i = 0; i < 5; ++i) {
    row.push_back(&world.PlaceBuilding(tpl, level, i, {6.0f * static_cast<float>(i), -9.0f}));
  }
  game::PlayerStateSO& state = world.playerState;
  // The stage is counted from zero here, so 2 gives a base score of 3, and row[0] becomes the
  // confirmed building that distances are measured from.
  state.Init(2, row[0]);  // stage 3
  EXPECT_EQ(state.PassBuilding(*row[2]), (game::ScoreData{3, 2}));
  // Two buildings on from row[0] at 3 points each makes 6.
  EXPECT_EQ(state.currentScore, 6);
  EXPECT_EQ(state.PassBuilding(*row[2]), std::nullopt) << "booked once";
  // Further on before coming to rest: counted from the last rest again.
  EXPECT_EQ(state.PassBuilding(*row[3]), (game::ScoreData{3, 3}));
  // The second booking adds its full 3 * 3 = 9 to the 6 already there; it does not replace them.
  EXPECT_EQ(state.currentScore, 15);
  state.ResetToConfirmedState();
  EXPECT_EQ(state.currentScore, 0);
  EXPECT_EQ(state.CurrentBuilding(), row[0]);
  state.PassBuilding(*row[1]);
  // Confirming makes row[1] and its 3 points the new base. From there row[4] is three buildings
  // on, which gives 3 + 9 = 12, and the later reset returns to 3 rather than 0.
  state.ConfirmState();
  EXPECT_EQ(state.PassBuilding(*row[4]), (game::ScoreData{3, 3}));
  EXPECT_EQ(state.currentScore, 12);
  state.ResetToConfirmedState();
  EXPECT_EQ(state.currentScore, 3);
  EXPECT_EQ(state.ConfirmedBuilding(), row[1]);

  // The last infinity stages are worth more than an int holds: the score stays at the top.
  state.Init(game::LevelCollectionSO::MAX_STAGE, row[0]);
  // This leaves room for only 647 more points, fewer than the next booking is worth. Signed
  // overflow is undefined in C++, so the sum has to be capped at the largest int before it is
  // stored.
  state.currentScore = 2147483000;
  state.PassBuilding(*row[4]);
  EXPECT_EQ(state.currentScore, 2147483647);
}

}  // namespace
}  // namespace gameplay_test
