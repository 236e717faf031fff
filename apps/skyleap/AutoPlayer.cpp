#include "apps/skyleap/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "apps/skyleap/ScreenPointer.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/BuildingSpawner.h"
#include "game/gameplay/CameraManager.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/GameplayPhysics.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/gameplay/SimulationWindow.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/ui/MenuManager.h"

namespace app {
namespace {

using game::GameState;
using game::GameStateSO;
using game::PlayerState;

float Gravity(engine::Engine& engine) {
  if (const auto* physics = engine.Find<engine::PhysicsWorld>()) {
    return -physics->gravity().y;
  }
  return game::GameplayPhysics::GRAVITY;
}

// The room a flight that does not come down on its roof leaves: less than any landing's.
constexpr float MISSED = -10.0f;

}  // namespace

AutoPlayer::AutoPlayer(game::GameSceneBuilder& scene, ScreenPointer& pointer)
    : scene_(scene),
      pointer_(pointer),
      planner_(Gravity(scene.engine()), engine::Time::FIXED_DELTA_TIME,
               GameStateSO::JUMP_MAGNITUDE) {}

void AutoPlayer::EndFrame(engine::Engine& /*engine*/) {
  const int state = static_cast<int>(scene_.gameState().currentGameState);
  if (state != lastGameState_) {
    if (state == static_cast<int>(GameState::InGame) &&
        lastGameState_ == static_cast<int>(GameState::Pending)) {
      ++stats_.starts;
    } else if (state == static_cast<int>(GameState::GameOver)) {
      ++stats_.falls;
    } else if (state == static_cast<int>(GameState::Pending) &&
               lastGameState_ == static_cast<int>(GameState::InGame)) {
      ++stats_.completes;
    }
    lastGameState_ = state;
    // Whatever jump was under way belongs to the run that just changed.
    mode_ = Mode::None;
    released_ = false;
    asked_ = false;
    chargeStart_.reset();
    waitingSince_.reset();
  }
  if (clickAt_) {
    pointer_.Release(*clickAt_);
    clickAt_.reset();
    return;
  }
  if (continuous_) {
    PressButtons();
    if (clickAt_) {
      return;
    }
  }
  Play();
}

void AutoPlayer::PressButtons() {
  const auto& open = scene_.menuManager().AllOpenedMenus();
  if (open.empty()) {
    return;
  }
  const std::string& top = open.back();
  const char* button = nullptr;
  if (top == game::GameSceneBuilder::START_MENU_ID) {
    button = "StartButton";
  } else if (top == game::GameSceneBuilder::LEVEL_COMPLETE_MENU_ID) {
    button = "NextButton";
  } else if (top == game::GameSceneBuilder::GAME_OVER_MENU_ID) {
    button = "RestartButton";
  } else if (top == game::GameSceneBuilder::ASK_REVIEW_MENU_ID) {
    // Dismissed with the back key: the player's own answer is theirs to give later.
    pointer_.Back();
    return;
  }
  if (button == nullptr) {
    return;
  }
  if (holding_) {
    Lift();
    return;
  }
  Click(button);
}

void AutoPlayer::Hold() {
  pointer_.Press(pointer_.PlayFieldPoint());
  holding_ = true;
}

void AutoPlayer::Lift() {
  pointer_.Release();
  holding_ = false;
}

void AutoPlayer::Click(const char* name) {
  if (const std::optional<engine::Vector2> at = pointer_.WidgetCentre(name)) {
    pointer_.Press(*at);
    clickAt_ = at;
  }
}

void AutoPlayer::Play() {
  const engine::Engine& engine = scene_.engine();
  if (scene_.gameState().currentGameState != GameState::InGame) {
    if (holding_ && !clickAt_) {
      Lift();
    }
    return;
  }
  const PlayerState state = scene_.playerState().currentState;
  if (state == PlayerState::Die) {
    mode_ = Mode::None;
    released_ = false;
    asked_ = false;
    return;
  }
  if (state == PlayerState::Idle) {
    chargeStart_.reset();
    if (released_) {
      // The jump is over: the character came to rest.
      mode_ = Mode::None;
      released_ = false;
      asked_ = false;
    }
    if (holding_) {
      // The press was never taken as a charge; lift the finger and try again.
      Lift();
      return;
    }
    if (mode_ == Mode::None && continuous_) {
      const float now = engine.time().time();
      if (waitingSince_ && engine.time().frameCount() % REPLAN_FRAMES != 0) {
        return;  // still waiting for a safe jump; look again in a few frames
      }
      if (!waitingSince_) {
        waitingSince_ = now;
        bestWaitingRoom_ = MISSED;
      }
      const float frame = std::max(engine.time().deltaTime(), 1e-3f);
      // Pressed now, the charge counts from the next frame.
      const Plan plan = ChoosePlan(CurrentIndex(), -frame, 2);
      const float waited = now - *waitingSince_;
      const float left = WaitLeft();
      // No safe jump came: after a while the best jump seen so far will do when it comes round
      // again, and when time runs out, the best there is now.
      const bool asGoodAsAny =
          waited >= std::min(MOVER_CYCLE_SECONDS, left) && plan.worst >= bestWaitingRoom_ - 0.02f;
      bestWaitingRoom_ = std::max(bestWaitingRoom_, plan.worst);
      if (!plan.safe && !asGoodAsAny && waited < std::min(MAX_WAIT_SECONDS, left)) {
        return;  // a mover may yet come where the jump is safe
      }
      target_ = plan.target >= 0 ? plan.target : CurrentIndex() + 1;
      mode_ = Mode::Target;
    }
    if (mode_ != Mode::None) {
      waitingSince_.reset();
      Hold();
    }
    return;
  }
  if (state != PlayerState::PrepareJump) {
    return;
  }
  if (!chargeStart_) {
    chargeStart_ = engine.time().time();
  }
  if (released_) {
    return;
  }
  if (mode_ == Mode::None) {
    if (!continuous_) {
      return;  // somebody else's charge
    }
    target_ = CurrentIndex() + 1;
    mode_ = Mode::Target;
  }
  if (!holding_) {
    // The run's first charge begins without a finger; put one down so it can be lifted.
    Hold();
    return;
  }
  const float frame = std::max(engine.time().deltaTime(), 1e-3f);
  // Let go now and the next frame takes the release: the charge is counted up to then.
  const float charge = engine.time().time() + frame - *chargeStart_;
  if (mode_ == Mode::Target && !asked_ && engine.time().frameCount() % REPLAN_FRAMES == 0) {
    // The movers may have turned the aim unsafe while charging: aim again at the furthest roof
    // a jump from here on still reaches safely.
    const Plan plan = ChoosePlan(CurrentIndex(), charge, 1, target_);
    if (plan.safe) {
      target_ = plan.target;
    } else if (plan.keptWorst < 0.0f && LandsBackSafely(charge)) {
      // Nothing ahead can be reached safely any more: hop back onto this roof and try again.
      target_ = CurrentIndex();
      Lift();
      released_ = true;
      ++stats_.jumps;
      return;
    }
  }
  const std::optional<float> now = MissNow(charge);
  const std::optional<float> later = MissNow(charge + frame);
  if (charge >= GameStateSO::MAX_CHARGE_FORCE_SECONDS - 1e-4f ||
      (now && later && *now + *later >= 0.0f)) {
    Lift();
    released_ = true;
    ++stats_.jumps;
    char line[96];
    std::snprintf(line, sizeof line, "Autoplay: from building %d %s %d, %.2f s of charge",
                  CurrentIndex(), mode_ == Mode::Gap ? "into the gap after" : "to", target_,
                  std::max(charge, GameStateSO::MIN_CHARGE_FORCE_SECONDS));
    engine::Log::Info(line);
  }
}

float AutoPlayer::WaitLeft() const {
  // The view's left edge closes in on a waiting character at the camera's drift; it must still be
  // clear of the character when the longest charge is over.
  const JumpPlanner::Body body = PlayerBody();
  const float room = body.position.x - body.size.x * 0.5f - scene_.camera().viewBounds().min.x;
  const float drift = std::max(scene_.cameraManager().movingDistancePerSec, 1e-3f);
  return room / drift - GameStateSO::MAX_CHARGE_FORCE_SECONDS - 0.5f;
}

bool AutoPlayer::LandsBackSafely(float charge) const {
  const int current = CurrentIndex();
  const auto row = RoofsAround(current - 1, current + 1);
  const float counted = std::max(charge, GameStateSO::MIN_CHARGE_FORCE_SECONDS);
  const JumpPlanner::Flight flight = planner_.Fly(row, PlayerBody(), StandingOn(), counted, 1);
  return flight.outcome == JumpPlanner::Outcome::Lands && flight.building == current &&
         flight.margin >= SAFE_MARGIN;
}

std::optional<float> AutoPlayer::MissNow(float charge) const {
  const int current = CurrentIndex();
  const auto row = RoofsAround(current - 1, std::max(target_, current) + 1);
  const JumpPlanner::Body body = PlayerBody();
  const float counted = std::max(charge, GameStateSO::MIN_CHARGE_FORCE_SECONDS);
  if (mode_ == Mode::Gap) {
    return planner_.GapMiss(row, body, StandingOn(), target_, counted, 1);
  }
  return planner_.Miss(row, body, StandingOn(), target_, counted, 1);
}

AutoPlayer::Plan AutoPlayer::ChoosePlan(int current, float earliest, int lag, int kept) const {
  const int count = static_cast<int>(scene_.buildingSpawner().Buildings().size());
  const int last = count - 1;
  const JumpPlanner::Body body = PlayerBody();
  const int standing = StandingOn();
  const float frame = std::max(scene_.engine().time().deltaTime(), 1e-3f);
  const float low = std::max(earliest, GameStateSO::MIN_CHARGE_FORCE_SECONDS);
  // A jump with charge c leaves (c - earliest) seconds from now, and `lag` steps after that.
  auto delay = [&](float c) {
    return static_cast<int>(std::lround(std::max(0.0f, c - earliest) / planner_.step())) + lag;
  };
  Plan plan;
  float keptWorst = MISSED;
  for (int k = current + 1; k <= std::min(current + MAX_BUILDINGS_AHEAD, last); ++k) {
    const auto row = RoofsAround(current - 1, k + 1);
    const std::optional<float> charge =
        planner_.Solve([&](float c) { return planner_.Miss(row, body, standing, k, c, delay(c)); },
                       low, GameStateSO::MAX_CHARGE_FORCE_SECONDS);
    if (!charge) {
      continue;
    }
    // The release is timed to the frame nearest the charge: the landing must hold half a frame
    // early or late as well.
    float worst = std::numeric_limits<float>::max();
    for (const float c : {*charge - frame * 0.5f, *charge, *charge + frame * 0.5f}) {
      const float counted = std::clamp(c, low, GameStateSO::MAX_CHARGE_FORCE_SECONDS);
      const JumpPlanner::Flight flight = planner_.Fly(row, body, standing, counted, delay(counted));
      const bool lands = flight.outcome == JumpPlanner::Outcome::Lands && flight.building == k;
      worst = std::min(worst, lands ? flight.margin : MISSED);
    }
    const bool safe = worst >= SAFE_MARGIN;
    if (k == kept) {
      keptWorst = worst;
    }
    // The furthest safe roof wins; with none safe, the roof with the most room.
    bool better = plan.target < 0;
    if (!better) {
      better = safe != plan.safe ? safe : (safe ? k > plan.target : worst > plan.worst);
    }
    if (better) {
      plan = Plan{k, worst, safe, plan.keptWorst};
    }
  }
  plan.keptWorst = keptWorst;
  return plan;
}

bool AutoPlayer::JumpTo(int index, std::string& why) {
  return Begin(Mode::Target, index, why);
}

bool AutoPlayer::Fall(std::string& why) {
  return Begin(Mode::Gap, CurrentIndex(), why);
}

bool AutoPlayer::Begin(Mode mode, int index, std::string& why) {
  if (scene_.gameState().currentGameState != GameState::InGame) {
    why = "no run in progress";
    return false;
  }
  const PlayerState state = scene_.playerState().currentState;
  if (state != PlayerState::Idle && state != PlayerState::PrepareJump) {
    why = "the character is not standing on a roof";
    return false;
  }
  if (mode_ != Mode::None || released_) {
    why = "a jump is under way";
    return false;
  }
  const int count = static_cast<int>(scene_.buildingSpawner().Buildings().size());
  const int current = CurrentIndex();
  if (mode == Mode::Gap && current + 1 >= count) {
    why = "there is no gap after the last building";
    return false;
  }
  if (mode == Mode::Target && (index < current || index >= count)) {
    why = "no building " + std::to_string(index) + " ahead (buildings " + std::to_string(current) +
          " to " + std::to_string(count - 1) + ")";
    return false;
  }
  mode_ = mode;
  target_ = index;
  asked_ = true;
  // The run this jump belongs to is the one in progress now.
  lastGameState_ = static_cast<int>(GameState::InGame);
  // Even the longest charge may fall short of it.
  const std::optional<float> farthest = MissNow(GameStateSO::MAX_CHARGE_FORCE_SECONDS);
  if (!farthest || *farthest < 0.0f) {
    mode_ = Mode::None;
    why = "building " + std::to_string(index) + " is out of reach";
    return false;
  }
  return true;
}

std::vector<JumpPlanner::Roof> AutoPlayer::RoofsAround(int from, int to) const {
  const auto& row = scene_.buildingSpawner().Buildings();
  const int rowSteps = scene_.simulationWindow().RowSteps();
  std::vector<JumpPlanner::Roof> roofs;
  const int first = std::max(0, from);
  const int last = std::min(static_cast<int>(row.size()) - 1, to);
  for (int i = first; i <= last; ++i) {
    const game::Building& b = *row[static_cast<std::size_t>(i)];
    JumpPlanner::Roof roof;
    roof.index = i;
    roof.position = b.transform().position().xy();
    roof.halfWidth = b.BoxSize().x * 0.5f;
    roof.offsetX = b.BoxOffset().x;
    roof.roofAbove = b.BoxSize().y * 0.5f + b.BoxOffset().y;
    roof.type = b.buildingType;
    if (roof.type != game::BuildingType::Normal) {
      // A mover out of the simulated stretch has steps to catch up on: it comes into view
      // where they take it.
      const game::BuildingMotion motion = b.MotionAfter(rowSteps - b.StepsRun());
      (roof.type == game::BuildingType::LeftRight ? roof.position.x : roof.position.y) =
          motion.position;
      roof.speed = motion.speed;
      roof.bandMin = motion.bandMin;
      roof.bandMax = motion.bandMax;
    }
    roofs.push_back(roof);
  }
  return roofs;
}

JumpPlanner::Body AutoPlayer::PlayerBody() const {
  JumpPlanner::Body body;
  body.position = scene_.player().transform().position().xy();
  body.size = scene_.playerCapsule().size();
  body.offset = scene_.playerCapsule().offset();
  const auto& row = scene_.buildingSpawner().Buildings();
  const engine::RigidBody2D* roof =
      row.empty() ? nullptr : row.front()->gameObject().GetComponent<engine::RigidBody2D>();
  const float roofFriction = roof != nullptr ? roof->friction() : body.friction;
  body.friction = std::sqrt(scene_.playerBody().friction() * roofFriction);
  return body;
}

int AutoPlayer::StandingOn() const {
  const engine::Transform* parent = scene_.player().transform().parent();
  if (parent == nullptr) {
    return -1;
  }
  const auto* building = parent->gameObject().GetComponent<game::Building>();
  return building != nullptr ? building->BuildingIndex() : -1;
}

int AutoPlayer::CurrentIndex() const {
  const game::PlayerStateSO& player = scene_.playerState();
  const game::Building* building =
      player.currentState == PlayerState::Idle || player.currentState == PlayerState::PrepareJump
          ? player.ConfirmedBuilding()
          : player.CurrentBuilding();
  return building != nullptr ? building->BuildingIndex() : 0;
}

}  // namespace app
