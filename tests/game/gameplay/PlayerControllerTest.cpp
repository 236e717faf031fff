#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "game/core/AudioSOGameEventListener.h"
#include "game/core/ParticleSystemGameEventListener.h"
#include "game/core/ParticleSystemVector3GameEventListener.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace gameplay_test {
namespace {

using game::PlayerState;

class PlayerTest : public ::testing::Test, public GameplayWorld {
 protected:
  void SetUp() override {
    BuildTwoRoofsWithCharacter();
    Tick(5);
  }

  void Press() { mouseDownEvent.Raise({100.0f, 100.0f}, true, 0); }
  void Release() { mouseUpEvent.Raise({100.0f, 100.0f}, true, 0); }

  // Charges for the jump that comes down on building 1's roof and lets go.
  void JumpToBuilding1() {
    const auto charge =
        game::GameplayPhysics::ChargeSecondsFor(b1->TopPosition().x - PlayerPosition().x, 0.0f);
    ASSERT_TRUE(charge.has_value());
    Press();
    Tick(static_cast<int>(std::ceil(*charge / FRAME)));
    Release();
  }

  engine::Collision Contact(const std::string& tag, GameObject& other) {
    engine::Collision c;
    c.gameObject = &other;
    c.tag = tag;
    return c;
  }
};

class JumpSpeed : public PlayerTest,
                  public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(JumpSpeed, GrowsWithTheHoldWithinTheChargeRange) {
  const auto [seconds, speed] = GetParam();
  Press();
  EXPECT_EQ(State(), PlayerState::PrepareJump);
  Tick(static_cast<int>(std::lround(seconds / FRAME)));
  Release();
  EXPECT_EQ(State(), PlayerState::Jump);
  EXPECT_NEAR(body->velocity().x, speed, 1e-3f);
  EXPECT_NEAR(body->velocity().y, speed, 1e-3f);
  EXPECT_EQ(player->transform().parent(), nullptr) << "takes off from its building";
}

INSTANTIATE_TEST_SUITE_P(Holds, JumpSpeed,
                         ::testing::Values(std::pair{0.1f, 4.5f}, std::pair{1.0f, 15.0f},
                                           std::pair{2.0f, 30.0f}, std::pair{10.0f, 30.0f}));

TEST_F(PlayerTest, OnlyANewPressChargesAndOnlyAChargeLaunches) {
  Release();
  mouseDownEvent.Raise({1.0f, 1.0f}, false, 3);  // a finger that moves
  Tick(20);
  Release();
  EXPECT_EQ(State(), PlayerState::Idle);
  EXPECT_EQ(body->velocity(), (Vector2{0.0f, 0.0f}));

  Press();
  Tick(25);
  Press();  // a second press does not restart the charge
  Tick(25);
  Release();
  EXPECT_NEAR(body->velocity().x, 15.0f, 1e-3f);
  Tick();
  const Vector2 flying = body->velocity();
  Press();  // in the air: ignored, and so is the next release
  Release();
  EXPECT_EQ(State(), PlayerState::Jump);
  EXPECT_EQ(body->velocity(), flying);
}

// The bottom-right corner of the capsule (0.6 × 1.1) against building 1's roof corner (3.5, -2):
// either x at or past the corner, or the feet at or above the roof.
TEST_F(PlayerTest, IsOverBuildingWhenEitherTestHolds) {
  struct Case {
    Vector2 corner;
    bool over;
  };
  for (const Case c :
       {Case{{3.5f, -2.0f}, true}, Case{{3.6f, -5.0f}, true}, Case{{3.0f, -1.0f}, true},
        Case{{3.4f, -2.1f}, false}, Case{{-1.0f, -8.0f}, false}}) {
    player->transform().SetPosition({c.corner.x - 0.3f, c.corner.y + 0.55f, 0.0f});
    EXPECT_NEAR(controller->BottomRightPosition().x, c.corner.x, 1e-5f);
    EXPECT_NEAR(controller->BottomRightPosition().y, c.corner.y, 1e-5f);
    EXPECT_EQ(controller->IsOverBuilding(*b1), c.over) << c.corner.x << ", " << c.corner.y;
  }
}

TEST_F(PlayerTest, LandsSlidesAndComesToRestOnTheNextRoof) {
  int& scoreUpdates = Count(updateScoreEvent);
  JumpToBuilding1();
  int frames = 0;
  while (State() == PlayerState::Jump && frames++ < 100) {
    Tick();
  }
  ASSERT_EQ(State(), PlayerState::Slide);
  EXPECT_EQ(player->transform().parent(), &b1->transform()) << "rides the roof it landed on";
  // The trigger meets the roof in the step after the capsule did, well before the rest.
  Tick();
  ASSERT_EQ(State(), PlayerState::Slide);
  EXPECT_EQ(playerState.currentScore, 1);
  EXPECT_EQ(scoreUpdates, 1);
  while (State() == PlayerState::Slide && frames++ < 200) {
    Tick();
  }
  EXPECT_EQ(State(), PlayerState::Idle);
  EXPECT_EQ(playerState.ConfirmedBuilding(), b1);
  EXPECT_NEAR(PlayerPosition().y, -2.0f + 0.55f, 0.03f);
  EXPECT_GT(PlayerPosition().x, 3.5f);
  EXPECT_LT(PlayerPosition().x, 6.5f);
  EXPECT_EQ(playerState.currentPosition, PlayerPosition());
}

// Perched on the corner of a roof that moves up and down, the body riding it is never exactly
// still (its speed stays about 1e-8); it comes to rest all the same, and rides along.
TEST_F(PlayerTest, ComesToRestOnTheCornerOfAnUpDownRoof) {
  rowLevel->distanceMovedPerSec = 2.5f;
  rowLevel->maxMovementDistance = 2.0f;
  b1->Init(*rowLevel, 1, {5.0f, -9.0f}, nullptr);
  b1->buildingType = game::BuildingType::UpDown;
  Press();
  Tick(20);
  Release();
  const Vector2 corner = b1->TopLeftPosition();
  player->transform().SetPosition({corner.x - 0.19f, corner.y + 0.5f, 0.0f});
  body->SetVelocity({1.0f, 0.9f});
  controller->OnCollisionEnter(Contact("Building", b1->gameObject()));
  ASSERT_EQ(State(), PlayerState::Slide);
  for (int frames = 0; frames < 100 && State() == PlayerState::Slide; ++frames) {
    Tick();
  }
  EXPECT_EQ(State(), PlayerState::Idle);
  const float above = PlayerPosition().y - b1->TopPosition().y;
  Tick(40);
  EXPECT_NEAR(PlayerPosition().y - b1->TopPosition().y, above, 0.02f) << "rides the roof";
}

// Standing on a roof that moves and turns round, the character sleeps as on a still roof: it
// stays idle where it stands on the roof, and a charge from there launches at its full speed.
TEST_F(PlayerTest, RestsAsleepOnAMovingRoofAndJumpsFromIt) {
  for (const game::BuildingType type :
       {game::BuildingType::UpDown, game::BuildingType::LeftRight}) {
    SCOPED_TRACE(static_cast<int>(type));
    rowLevel->distanceMovedPerSec = 2.0f;
    rowLevel->maxMovementDistance = 0.4f;  // turns round every 0.4 s
    controller->Init();
    b0->Init(*rowLevel, 0, {0.0f, -9.0f}, nullptr);
    b0->buildingType = type;
    Tick(50);
    ASSERT_EQ(State(), PlayerState::Idle);
    const Vector2 onRoof = PlayerPosition() - b0->TopPosition();
    bool slept = false;
    for (int frame = 0; frame < 75; ++frame) {
      Tick();
      slept = slept || body->IsSleeping();
      const Vector2 offset = PlayerPosition() - b0->TopPosition();
      ASSERT_NEAR(offset.x, onRoof.x, 1e-3f) << "frame " << frame;
      ASSERT_NEAR(offset.y, onRoof.y, 1e-3f) << "frame " << frame;
      ASSERT_EQ(State(), PlayerState::Idle) << "frame " << frame;
    }
    EXPECT_TRUE(slept);
    Press();
    Tick(static_cast<int>(std::lround(1.0f / FRAME)));
    Release();
    EXPECT_NEAR(body->velocity().x, 15.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 15.0f, 1e-3f);
    Tick();
    EXPECT_EQ(State(), PlayerState::Jump);
    EXPECT_NEAR(body->velocity().x, 15.0f, 1e-3f);
    EXPECT_GT(PlayerPosition().y - b0->TopPosition().y, onRoof.y + 0.1f) << "left the roof";
    b0->buildingType = game::BuildingType::Normal;
  }
}

// A flight that meets the wall of the next building just below its roof and comes to rest hooked
// on the roof's corner never starts a new contact over the roof: resting lands it all the same,
// books the roof and gives the character back to the player.
TEST_F(PlayerTest, ComingToRestAfterTouchingAWallLands) {
  int& scoreUpdates = Count(updateScoreEvent);
  std::vector<std::pair<Vector2, game::ScoreData>> popups;
  {
    engine::Scene::Batch batch(scene);
    GameObject& o = scene.CreateObject("Popups");
    auto& listener = o.AddComponent<game::Vector2ScoreDataGameEventListener>();
    listener.Event = &spawnScoreEffectEvent;
    listener.Response.Add(&o, [&](Vector2 at, game::ScoreData s) { popups.emplace_back(at, s); });
  }
  Press();
  Tick(3);
  Release();
  const Vector2 corner = b1->TopLeftPosition();
  player->transform().SetPosition({corner.x - 0.8f, corner.y + 0.05f, 0.0f});
  body->SetVelocity({3.0f, 8.0f});
  for (int frames = 0; frames < 200 && State() != PlayerState::Idle; ++frames) {
    Tick();
  }
  ASSERT_EQ(State(), PlayerState::Idle);
  EXPECT_EQ(player->transform().parent(), &b1->transform());
  EXPECT_EQ(playerState.ConfirmedBuilding(), b1);
  EXPECT_EQ(playerState.currentScore, 1);
  EXPECT_EQ(scoreUpdates, 1);
  ASSERT_EQ(popups.size(), 1u) << "the landing shows its popup too";
  EXPECT_EQ(popups[0].first, (b1->TopPosition() + Vector2{0.0f, 5.0f}));
  EXPECT_EQ(popups[0].second.baseScore, 1);
  EXPECT_EQ(popups[0].second.multiplier, 1);
  Press();
  EXPECT_EQ(State(), PlayerState::PrepareJump) << "takes the next press";
}

TEST_F(PlayerTest, DyingBeforeTheRestThenRevivingLosesTheLanding) {
  int& gameOvers = Count(gameOverEvent);
  int& scoreUpdates = Count(updateScoreEvent);
  JumpToBuilding1();
  for (int i = 0; i < 100 && State() == PlayerState::Jump; ++i) {
    Tick();
  }
  Tick();
  ASSERT_EQ(State(), PlayerState::Slide);
  ASSERT_EQ(playerState.currentScore, 1);

  GameObject& ground = scene.CreateObject("Ground");
  controller->OnCollisionEnter(Contact("Ground", ground));
  EXPECT_EQ(State(), PlayerState::Die);
  EXPECT_EQ(gameOvers, 1);
  EXPECT_FALSE(capsule->enabled());
  EXPECT_EQ(player->transform().parent(), nullptr);
  EXPECT_FALSE(animator->GetBool("IsAlive"));
  // The dead character floats up at 5 units per second while its body stands still.
  const float y = PlayerPosition().y;
  Tick(10);
  EXPECT_NEAR(PlayerPosition().y, y + 1.0f, 1e-3f);
  EXPECT_EQ(State(), PlayerState::Die);

  controller->Revive();
  EXPECT_EQ(State(), PlayerState::Idle);
  EXPECT_TRUE(capsule->enabled());
  EXPECT_TRUE(animator->GetBool("IsAlive"));
  EXPECT_EQ(playerState.currentScore, 0);
  EXPECT_EQ(playerState.CurrentBuilding(), b0);
  EXPECT_EQ(player->transform().parent(), &b0->transform());
  EXPECT_NEAR(PlayerPosition().x, 0.0f, 1e-5f);
  EXPECT_NEAR(PlayerPosition().y, -2.0f + 0.55f, 1e-5f);
  EXPECT_EQ(scoreUpdates, 2) << "the landing's update, then the revive's";
  Tick(30);
  EXPECT_EQ(State(), PlayerState::Idle);
  EXPECT_NEAR(PlayerPosition().x, 0.0f, 0.01f);
}

TEST_F(PlayerTest, DeadCharacterStopsFloatingAtTheCeiling) {
  controller->OnCollisionEnter(Contact("Ground", scene.CreateObject("Ground")));
  player->transform().SetPosition({0.0f, 9998.99f, 0.0f});
  Tick();
  const float top = PlayerPosition().y;
  EXPECT_GE(top, 9999.0f);
  Tick(5);
  EXPECT_EQ(PlayerPosition().y, top);
}

TEST_F(PlayerTest, ContactsThatDoNotLand) {
  engine::LogCapture log;
  Press();
  Tick(10);
  Release();
  // A roof it is not over yet: it flies on.
  player->transform().SetPosition({2.0f, -4.0f, 0.0f});
  controller->OnCollisionEnter(Contact("Building", b1->gameObject()));
  EXPECT_EQ(State(), PlayerState::Jump);
  controller->OnCollisionEnter(Contact("LeftBound", scene.CreateObject("LeftBound")));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not handled: LeftBound"));
  EXPECT_EQ(State(), PlayerState::Jump);
  // A roof touched while idle lands nothing.
  controller->Init();
  controller->OnCollisionEnter(Contact("Building", b1->gameObject()));
  EXPECT_EQ(State(), PlayerState::Idle);
  EXPECT_EQ(player->transform().parent(), &b0->transform());
}

// Coming to rest on the level's last building completes it, only during a run.
TEST_F(PlayerTest, RestingOnTheLastBuildingCompletesOnlyInARun) {
  rowLevel->numberOfBuildings = 2;
  b1->Init(*rowLevel, 1, {5.0f, -9.0f}, nullptr);
  int& completes = Count(levelCompleteEvent);
  for (const auto state :
       {game::GameState::Pending, game::GameState::GameOver, game::GameState::InGame}) {
    gameState.currentGameState = state;
    gameState.firstBuilding = b1;
    controller->Init();
    EXPECT_EQ(completes, state == game::GameState::InGame ? 1 : 0);
  }
}

// The picture turns toward the flight a little each frame, and stands upright otherwise.
TEST_F(PlayerTest, AvatarTurnsTowardTheFlight) {
  Press();
  Tick(50);
  Release();
  Tick();
  const Vector2 v = body->velocity();
  const float k = FRAME;
  const float expected =
      std::atan2(v.y * k, 1.0f + (v.x - 1.0f) * k) * 180.0f / std::numbers::pi_v<float>;
  EXPECT_NEAR(avatar->transform().rotation(), expected, 1e-3f);
  const float first = avatar->transform().rotation();
  Tick();
  EXPECT_GT(avatar->transform().rotation(), first);
  controller->Init();
  Tick();
  EXPECT_EQ(avatar->transform().rotation(), 0.0f);
}

// What the character announces, in order, from a press to its death.
TEST_F(PlayerTest, AnnouncesSoundsAndEffectsInOrder) {
  static const char sounds[5] = {};
  const auto* jump = reinterpret_cast<const game::AudioSO*>(&sounds[0]);
  const auto* land = reinterpret_cast<const game::AudioSO*>(&sounds[1]);
  const auto* charge = reinterpret_cast<const game::AudioSO*>(&sounds[2]);
  const auto* death = reinterpret_cast<const game::AudioSO*>(&sounds[3]);
  controller->jumpSoundEffectSO = jump;
  controller->landSoundEffectSO = land;
  controller->chargeSoundEffectSO = charge;
  controller->deathSoundEffectSO = death;
  auto name = [&](const game::AudioSO* s) -> std::string {
    return s == jump     ? "jump"
           : s == land   ? "land"
           : s == charge ? "charge"
           : s == death  ? "death"
                         : "?";
  };
  std::vector<std::string> log;
  {
    // Listeners are wired before they wake, as the scene does.
    engine::Scene::Batch batch(scene);
    GameObject& o = scene.CreateObject("Recorder");
    auto& play = o.AddComponent<game::AudioSOGameEventListener>();
    play.Event = &playSfxEvent;
    play.Response.Add(&o, [&](const game::AudioSO* s) { log.push_back("play " + name(s)); });
    auto& stop = o.AddComponent<game::AudioSOGameEventListener>();
    stop.Event = &stopSfxEvent;
    stop.Response.Add(&o, [&](const game::AudioSO* s) { log.push_back("stop " + name(s)); });
    auto& start = o.AddComponent<game::ParticleSystemVector3GameEventListener>();
    start.Event = &playParticleEffectEvent;
    start.Response.Add(&o, [&](const engine::Template* t, Vector3 at, GameObject* parent) {
      char dy[16];
      std::snprintf(dy, sizeof dy, "%.1f", static_cast<double>(at.y - PlayerPosition().y));
      log.push_back("start " + t->name() + (parent == player ? " on player" : "") + " dy " + dy);
    });
    auto& end = o.AddComponent<game::ParticleSystemGameEventListener>();
    end.Event = &stopParticleEffectEvent;
    end.Response.Add(&o, [&](const engine::Template* t) { log.push_back("end " + t->name()); });
  }

  Press();
  Tick(10);
  Release();
  player->transform().SetPosition({5.0f, -1.45f, 0.0f});
  controller->OnCollisionEnter(Contact("Building", b1->gameObject()));
  controller->OnCollisionEnter(Contact("Ground", scene.CreateObject("Ground")));

  EXPECT_EQ(log,
            (std::vector<std::string>{
                "start chargeParticle on player dy -0.5", "play charge", "stop charge", "play jump",
                "end chargeParticle", "start jumpParticle dy 0.0",
                "start trailParticle on player dy 0.0", "play land", "end trailParticle",
                "start landParticle dy -1.0", "play death", "stop charge", "end chargeParticle"}));
}

}  // namespace
}  // namespace gameplay_test
