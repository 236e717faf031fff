#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/gameplay/BuildingType.h"

namespace app {

// Predicts jumps the way the physics flies them: the character leaves at 45° with
// charge × JUMP_MAGNITUDE on each axis, each fixed step adds gravity to the speed and then the
// speed to the position, while the row's movers step by the buildings' own rule (BuildingMotion:
// reversing at the ends of their band, and a left-right mover on touching a neighbour). A landing
// then slides: the impact's friction takes up to friction × the downward speed off the speed along
// the roof, and friction × gravity brakes the rest each step, so a landing near the top of the
// arc (a high roof) slides much further than a steep one. The bot plans with it; it reads
// nothing from the scene itself.
class JumpPlanner {
 public:
  // One building as the planner sees it now.
  struct Roof {
    int index = 0;
    // The building's position and its box relative to it.
    engine::Vector2 position;
    float halfWidth = 0.0f;
    float offsetX = 0.0f;
    // From the position up to the roof.
    float roofAbove = 0.0f;
    game::BuildingType type = game::BuildingType::Normal;
    // Signed speed along the axis of motion; its band of positions along that axis.
    float speed = 0.0f;
    float bandMin = 0.0f;
    float bandMax = 0.0f;
    // A left-right mover's touch of a neighbour, which turns it round on the next step, and
    // whether it touches the next roof of the row now (a touch counts when it begins).
    bool touched = false;
    bool touchingNext = false;

    float Left() const { return position.x - halfWidth + offsetX; }
    float Right() const { return position.x + halfWidth + offsetX; }
    float Top() const { return position.y + roofAbove; }
    float Centre() const { return position.x + offsetX; }
    void Step(float dt);
  };

  // The character: its position and capsule (size and offset).
  struct Body {
    engine::Vector2 position;
    engine::Vector2 size{0.6f, 1.1f};
    engine::Vector2 offset;
    // The friction of the character on a roof (the two bodies' friction mixed).
    float friction = 0.8f;
    float FeetBelow() const { return size.y * 0.5f - offset.y; }
  };

  enum class Outcome { Lands, Corner, HitsWall, Falls };
  struct Flight {
    Outcome outcome = Outcome::Falls;
    // The building landed on or hit; -1 when none.
    int building = -1;
    // The character's x where it came down and where its slide ends, and how far both lie inside
    // the roof's edges (negative: outside).
    float x = 0.0f;
    float restX = 0.0f;
    float margin = 0.0f;
    int steps = 0;
  };

  JumpPlanner(float gravity, float step, float jumpMagnitude)
      : gravity_(gravity), step_(step), jumpMagnitude_(jumpMagnitude) {}

  // The flight of a jump with that charge, launched after the row has moved on for delaySteps.
  // The row is given in order; the body rides roof `standingOn` (-1: none) until the launch.
  Flight Fly(std::vector<Roof> row, Body body, int standingOn, float charge, int delaySteps) const;

  // How far the middle of the landing's slide (for a flight that comes down beside the roof,
  // from the point where it passes the roof's height) lies right of the target's centre at that
  // time: grows with the charge. None when the flight never comes back down to the target's
  // roof.
  std::optional<float> Miss(std::vector<Roof> row, Body body, int standingOn, int target,
                            float charge, int delaySteps) const;

  // The same for a fall into the gap right of `gapAfter`: how far right of a point just past that
  // roof's edge the flight comes down through the roof's height.
  std::optional<float> GapMiss(std::vector<Roof> row, Body body, int standingOn, int gapAfter,
                               float charge, int delaySteps) const;

  // The charge in [minCharge, maxCharge] whose miss is closest to zero, by bisection; the delay
  // grows with the charge (the row moves on while the jump is charged). None when even the
  // longest charge falls short.
  template <class MissFn>
  std::optional<float> Solve(MissFn miss, float minCharge, float maxCharge) const;

  float step() const { return step_; }

 private:
  // How far a landing at that speed slides before it stands still.
  float SlideDistance(float speedAlong, float speedDown, float friction) const;
  static int Find(const std::vector<Roof>& row, int index);
  // One physics step of the movers: every one of them moves, in view or not.
  void Advance(std::vector<Roof>& row) const;
  // Steps of standing before the release: the row moves, and the body with the roof it rides
  // (index ride, or none).
  void Wait(std::vector<Roof>& row, Body& body, int ride, int steps) const;

  // A flight under way: the speed along x (constant), the vertical speed and the position.
  struct Arc {
    float speed = 0.0f;
    float vy = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
  };
  // The jump leaves after the row moved on for delaySteps, the body riding roof standingOn.
  Arc Launch(std::vector<Roof>& row, Body& body, int standingOn, float charge,
             int delaySteps) const;
  // One physics step of the flight and of the row.
  void StepFlight(std::vector<Roof>& row, Arc& arc) const;
  // The flight at the step its feet come down through the roof of row[through] (above it one step,
  // below it the next), with the row as it stands then; none when the feet pass a unit below that
  // roof first.
  std::optional<Arc> DownThrough(std::vector<Roof>& row, Body body, int standingOn, int through,
                                 float charge, int delaySteps) const;

  float gravity_;
  float step_;
  float jumpMagnitude_;
};

template <class MissFn>
std::optional<float> JumpPlanner::Solve(MissFn miss, float minCharge, float maxCharge) const {
  const std::optional<float> high = miss(maxCharge);
  if (!high || *high < 0.0f) {
    return std::nullopt;
  }
  const std::optional<float> low = miss(minCharge);
  if (low && *low >= 0.0f) {
    return minCharge;
  }
  float a = minCharge;
  float b = maxCharge;
  for (int i = 0; i < 14; ++i) {
    const float m = (a + b) * 0.5f;
    const std::optional<float> value = miss(m);
    if (value && *value >= 0.0f) {
      b = m;
    } else {
      a = m;
    }
  }
  return (a + b) * 0.5f;
}

}  // namespace app
