/*
 * Drives a BackgroundSpawner frame by frame inside a BackdropWorld and checks the row of scenery
 * pieces it lays. The usual path is to add a theme, call InitCollections, fetch the spawner for
 * one kind, set the character's position, call OnStartGameListened for the first piece and then
 * run frames that extend the row. Results are read from lastBuildingSpawned, status() and the
 * world's Row. The last test also moves the camera and compares the pieces with positions it works
 * out itself.
 */
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/gameplay/BackgroundSpawner.h"
#include "game/gameplay/BgBuilding.h"
#include "tests/game/gameplay/BackgroundTestWorld.h"

namespace {

using backdrop_test::BackdropWorld;
using game::BackdropType;
using game::BackgroundSpawner;

class BackgroundSpawnerTest : public ::testing::Test {
 protected:
  // The generator is reached through static calls and so is shared between tests; seeding it
  // before the test body keeps a result from depending on the tests that ran earlier.
  BackgroundSpawnerTest() { engine::Random::Seed(99); }

  static std::string NameOf(const game::BgBuilding* piece) {
    return piece != nullptr ? piece->gameObject().name() : "<none>";
  }

  BackdropWorld world;
};

TEST_F(BackgroundSpawnerTest, AddsOnePiecePerFrameUntilTheRowReachesPastTheCharacter) {
  world.AddStageTheme({BackdropWorld::Kind(BackdropType::Tree, {world.Piece("tree", 2.0f)}, 1.0f,
                                           0.0f, -9.0f, -9.0f)});
  world.InitCollections();
  BackgroundSpawner& spawner = world.Spawner(BackdropType::Tree);
  world.playerState.currentPosition = {30.0f, 0.0f};

  spawner.OnStartGameListened();
  ASSERT_NE(spawner.lastBuildingSpawned, nullptr);
  EXPECT_EQ(spawner.lastBuildingSpawned->transform().position(), (engine::Vector3{-3, -9, 0}));
  EXPECT_EQ(spawner.status().placed, 1);

  // Each piece follows the last after its width (2) and the gap (1): -3, 0, 3, ... 39, 42.
  std::vector<float> xs{-3.0f};
  // 40 frames are more than needed: -3 + 15 * 3 = 42 is the first x past 40, the character's 30
  // plus a reach of 10, so the last 25 frames must add nothing.
  for (int frame = 0; frame < 40; ++frame) {
    world.Frame();
    const float x = spawner.lastBuildingSpawned->transform().position().x;
    if (x != xs.back()) {
      xs.push_back(x);
    }
    EXPECT_EQ(spawner.status().placed, static_cast<int>(xs.size())) << "one piece per frame";
  }
  ASSERT_EQ(xs.size(), 16u);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    EXPECT_FLOAT_EQ(xs[i], -3.0f + 3.0f * static_cast<float>(i));
  }
  EXPECT_GT(xs.back(), 40.0f);
  EXPECT_LE(xs[xs.size() - 2], 40.0f);

  // The character moves on: the row follows.
  world.playerState.currentPosition = {36.0f, 0.0f};
  // With the character at 36 the reach ends at 46: 45 is still short of it and 48 is past it, so
  // two more pieces bring the 16 up to 18.
  world.Frames(5);
  EXPECT_FLOAT_EQ(*spawner.status().lastX, 48.0f);
  EXPECT_EQ(BackgroundSpawner::BackdropReport(world.engine.scene()),
            (nlohmann::json{{"Tree", {{"placed", 18}, {"last_x", 48.0}}}}));
}

TEST_F(BackgroundSpawnerTest, SpreadAndHeightsStayInsideTheKindsRules) {
  world.AddStageTheme({BackdropWorld::Kind(BackdropType::Building, {world.Piece("b", 2.5f)}, 0.5f,
                                           0.75f, -8.5f, -7.5f)});
  world.InitCollections();
  BackgroundSpawner& spawner = world.Spawner(BackdropType::Building);
  world.playerState.currentPosition = {40.0f, 0.0f};
  spawner.OnStartGameListened();
  world.Frames(30);

  const std::vector<game::BgBuilding*> row = world.Row(spawner);
  // Steps are at most 2.5 + 0.5 + 0.75 = 3.75, so passing x 50 from -3 takes at least 15 of them,
  // that is 16 pieces, even with the widest spread.
  ASSERT_GE(row.size(), 15u);
  EXPECT_FLOAT_EQ(row.front()->transform().position().x, -3.0f);
  bool spreadVaries = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const engine::Vector3 p = row[i]->transform().position();
    EXPECT_GE(p.y, -8.5f);
    EXPECT_LE(p.y, -7.5f);
    if (i > 0) {
      // What remains of the step after the width and the fixed gap is the random spread:
      // neighbours 3.4 apart give 0.4, inside the allowed 0.75 either way.
      const float gap = p.x - row[i - 1]->transform().position().x - 2.5f - 0.5f;
      EXPECT_LE(std::fabs(gap), 0.75f + 1e-4f) << "piece " << i;
      spreadVaries = spreadVaries || std::fabs(gap) > 0.05f;
    }
  }
  // Without this the test would also pass for a spawner that ignored the spread.
  EXPECT_TRUE(spreadVaries);
}

TEST_F(BackgroundSpawnerTest, LandmarksFollowTheShuffledCycleFromEveryStageStart) {
  world.AddStageTheme(
      {BackdropWorld::Kind(BackdropType::Landmark,
                           {world.Piece("landmark0", 4.0f), world.Piece("landmark1", 6.0f),
                            world.Piece("landmark2", 5.0f)},
                           2.0f)});
  world.InitCollections();
  // Replaces the order with a known one after InitCollections. The start plus 7 frames give 8
  // pieces, so the cycle 2, 0, 1 wraps twice and stops at landmark0.
  world.LevelOf(0).landmarkRandomOrder = {2, 0, 1};
  BackgroundSpawner& spawner = world.Spawner(BackdropType::Landmark);
  world.playerState.currentPosition = {30.0f, 0.0f};

  for (int stageStart = 0; stageStart < 2; ++stageStart) {
    spawner.OnStartGameListened();
    std::vector<std::string> names{NameOf(spawner.lastBuildingSpawned)};
    for (int frame = 0; frame < 7; ++frame) {
      world.Frame();
      names.push_back(NameOf(spawner.lastBuildingSpawned));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"landmark2", "landmark0", "landmark1", "landmark2",
                                               "landmark0", "landmark1", "landmark2", "landmark0"}))
        << "stage start " << stageStart;
    EXPECT_EQ(world.Row(spawner).size(), 8u) << "the previous row went back to the pool";
    EXPECT_FLOAT_EQ(world.Row(spawner).front()->transform().position().x, -3.0f);
    // Lets the row grow past 8 pieces, so the next start has a longer row to give back. The
    // character then returns to 30 so that the second pass can expect the same names and count.
    world.playerState.currentPosition = {60.0f, 0.0f};
    world.Frames(5);
    world.playerState.currentPosition = {30.0f, 0.0f};
  }
}

// A theme that lacks the kind, or lists it without templates, gets no row: the previous row goes
// back to the pool and nothing is placed then or later. The level definition keeps the last
// theme's landmark order and list when the new theme has no landmarks; the spawner must not
// draw from them.
TEST_F(BackgroundSpawnerTest, AThemeWithoutTheKindPlacesNothing) {
  struct Case {
    const char* name;
    BackdropType type;
    bool emptyList;
  };
  const Case cases[] = {
      {"cloud missing", BackdropType::Cloud, false},
      {"cloud list empty", BackdropType::Cloud, true},
      {"landmark missing", BackdropType::Landmark, false},
      {"landmark list empty", BackdropType::Landmark, true},
  };
  for (const Case& c : cases) {
    BackdropWorld w;
    w.AddStageTheme({BackdropWorld::Kind(c.type, {w.Piece("a", 2.0f), w.Piece("b", 3.0f)})});
    std::vector<game::BackdropClass> without{
        BackdropWorld::Kind(BackdropType::Tree, {w.Piece("tree", 1.0f)})};
    if (c.emptyList) {
      without.push_back(BackdropWorld::Kind(c.type, {}));
    }
    game::CountryThemeSO& other = w.MakeTheme("without", std::move(without));
    w.InitCollections();
    BackgroundSpawner& spawner = w.Spawner(c.type);
    w.playerState.currentPosition = {20.0f, 0.0f};
    spawner.OnStartGameListened();
    w.Frames(20);
    // A row must exist first; otherwise the empty row expected below would prove nothing.
    ASSERT_GT(w.Row(spawner).size(), 5u) << c.name;

    w.WearTheme(0, other);
    spawner.OnStartGameListened();
    w.Frames(20);
    EXPECT_TRUE(w.Row(spawner).empty()) << c.name;
    EXPECT_EQ(spawner.lastBuildingSpawned, nullptr) << c.name;
    EXPECT_EQ(BackgroundSpawner::BackdropReport(
                  w.engine.scene())[std::string(game::BackdropTypeName(c.type))],
              (nlohmann::json{{"placed", 0}, {"last_x", nullptr}}))
        << c.name;
  }
}

TEST_F(BackgroundSpawnerTest, TheCountLimitRecyclesThePiecesLeftBehind) {
  world.AddStageTheme({BackdropWorld::Kind(BackdropType::Cloud, {world.Piece("cloud", 2.0f)})});
  world.InitCollections();
  BackgroundSpawner& spawner = world.Spawner(BackdropType::Cloud);
  // 200 is farther than 61 pieces at 3 units can reach (-3 + 60 * 3 = 177), so a piece is due on
  // each frame and the row keeps running into its limit.
  world.playerState.currentPosition = {200.0f, 0.0f};
  spawner.OnStartGameListened();
  float lastX = -3.0f;
  for (int frame = 0; frame < 60; ++frame) {
    world.Frame();
    ASSERT_LE(world.Row(spawner).size(), static_cast<std::size_t>(BackgroundSpawner::COUNT_LIMIT));
    const float x = *spawner.status().lastX;
    EXPECT_FLOAT_EQ(x, lastX + 3.0f) << "frame " << frame;
    lastX = x;
  }
  const std::vector<game::BgBuilding*> row = world.Row(spawner);
  EXPECT_EQ(row.size(), 20u);
  // 20 pieces span 19 steps: with the last at 177 the first stands at 120, so the 41 oldest
  // positions have been given up.
  EXPECT_FLOAT_EQ(row.front()->transform().position().x, lastX - 19 * 3.0f);
}

}  // namespace

namespace {

// Pieces out of view, left behind or laid ahead, are switched off, and a camera going back (a
// revive) finds each one where it would stand had it followed all along, the pool's recycling
// included. Pieces of mixed widths may overlap their neighbours.
TEST(BackgroundSpawnerRows, PiecesOutOfViewSleepAndWakeWhereTheyWouldStand) {
  struct Case {
    const char* name;
    std::vector<float> widths;
    float distance;
  };
  const Case cases[] = {{"one width", {2.0f}, 1.0f}, {"wide and narrow", {6.0f, 0.5f}, 0.2f}};
  for (const Case& c : cases) {
    engine::Random::Seed(5);
    BackdropWorld world;
    std::vector<engine::TemplateOf<game::BgBuilding>> pieces;
    for (const float width : c.widths) {
      pieces.push_back(world.Piece("piece " + std::to_string(width), width, 0.5f));
    }
    world.AddStageTheme({BackdropWorld::Kind(BackdropType::Building, pieces, c.distance)});
    world.InitCollections();
    BackgroundSpawner& spawner = world.Spawner(BackdropType::Building);
    spawner.OnStartGameListened();

    // Every piece's placement as it was laid: x, and the camera's x then.
    std::map<game::BgBuilding*, std::pair<float, float>> laid;
    auto cameraX = [&] { return world.camera->transform().position().x; };
    auto note = [&] {
      game::BgBuilding* last = spawner.lastBuildingSpawned;
      // The last piece moves with the camera and pooled pieces are laid again, so a changed x is
      // noted together with the camera's x of that moment. Either pair predicts the same place: a
      // piece laid at 10 with the camera at 0, or noted at 10.5 with the camera at 1, is expected
      // at 11.5 once the camera is at 3.
      if (laid.count(last) == 0 || laid[last].first != last->transform().position().x) {
        laid[last] = {last->transform().position().x, cameraX()};
      }
    };
    note();
    int behind = 0;
    int ahead = 0;
    // Every piece the camera can see is awake where it should be: half the camera's travel
    // since it was laid.
    auto check = [&](const char* when) {
      const engine::Bounds view = world.camera->viewBounds();
      behind = 0;
      ahead = 0;
      for (const auto& [piece, at] : laid) {
        const float x = at.first + 0.5f * (cameraX() - at.second);
        const float half = piece->SpriteWidth() * 0.5f;
        if (x + half >= view.min.x && x - half <= view.max.x) {
          ASSERT_TRUE(piece->gameObject().activeSelf())
              << c.name << ", " << when << ", piece laid at " << at.first;
          EXPECT_NEAR(piece->transform().position().x, x, 1e-3f) << c.name << ", " << when;
        } else if (!piece->gameObject().activeSelf()) {
          // An active piece out of view is no failure here; the two counters tell how many were
          // really switched off at the latest check.
          ++(x < view.min.x ? behind : ahead);
        }
      }
    };
    auto walk = [&](float step, int frames) {
      for (int frame = 0; frame < frames; ++frame) {
        world.camera->transform().Translate({step, 0.0f, 0.0f});
        world.playerState.currentPosition = {cameraX(), 0.0f};
        world.Frame();
        // Noted before the check, so a piece laid in this very frame is already in the map when
        // the map is compared.
        note();
        check("walking");
      }
    };
    walk(0.5f, 120);
    EXPECT_GT(behind, 2) << c.name << ": the pieces left behind are switched off";
    EXPECT_GT(ahead, 0) << c.name << ": so are those laid ahead of the view";
    walk(0.5f, 400);

    // A snap back of 40 units, then walking on.
    world.camera->transform().Translate({-40.0f, 0.0f, 0.0f});
    // Pieces follow at half the camera's travel, so going back 40 shifts them 20 to the right
    // within the view, which brings pieces that slept on the left back into it.
    world.playerState.currentPosition = {cameraX(), 0.0f};
    world.Frame();
    check("after the snap back");
    walk(0.5f, 20);
  }
}

}  // namespace
