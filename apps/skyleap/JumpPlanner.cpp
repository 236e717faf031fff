/*
 * Flies a charged jump forward in fixed steps against a row of moving roofs, to tell where it ends
 * or how far it misses a target. Fly, Miss and GapMiss work on their own copies of the row and
 * body: Launch lets the delay pass and starts the arc, then StepFlight moves row and arc together.
 * The planner keeps nothing between calls beyond its three constants. Gravity is a positive
 * magnitude, subtracted from the vertical speed and also used for braking.
 */
#include "apps/skyleap/JumpPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/gameplay/BuildingMotion.h"

namespace app {
namespace {

// The most steps a flight is followed: 8 s of game time.
constexpr int MAX_FLIGHT_STEPS = 400;

}  // namespace

void JumpPlanner::Roof::Step(float dt) {
  if (type == game::BuildingType::Normal) {
    return;
  }
  const bool alongX = type == game::BuildingType::LeftRight;
  float& axis = alongX ? position.x : position.y;
  // The planner does not follow the view's height, so no roof is held above its bottom.
  const game::BuildingMotion next =
      game::BuildingMotion{axis, speed, bandMin, bandMax}.Next(type, dt, touched);
  axis = next.position;
  speed = next.speed;
  // A touch acts on one step only: left set, it would be handed to the mover's rule again on the
  // next one.
  if (alongX) {
    touched = false;
  }
}

int JumpPlanner::Find(const std::vector<Roof>& row, int index) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i].index == index) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void JumpPlanner::Advance(std::vector<Roof>& row) const {
  for (Roof& roof : row) {
    roof.Step(step_);
  }
  // Touches are looked for after all roofs have moved, so both edges belong to the same moment;
  // the flag then acts in the next Advance. Only the step where contact begins sets it, so a pair
  // that still overlaps is not turned again.
  for (std::size_t i = 0; i + 1 < row.size(); ++i) {
    Roof& a = row[i];
    Roof& b = row[i + 1];
    const bool touching = a.Right() >= b.Left() && a.index + 1 == b.index;
    if (touching && !a.touchingNext) {
      a.touched = a.type == game::BuildingType::LeftRight;
      b.touched = b.type == game::BuildingType::LeftRight;
    }
    a.touchingNext = touching;
  }
}

float JumpPlanner::SlideDistance(float speedAlong, float speedDown, float friction) const {
  // Landing at 10 along and 5 down with friction 0.8 leaves 10 - 4 = 6 to slide with. The step cap
  // below ends the loop when friction is 0 and nothing brakes.
  float v = std::max(0.0f, speedAlong - friction * std::abs(speedDown));
  const float brake = friction * gravity_ * step_;
  float distance = 0.0f;
  for (int n = 0; n < MAX_FLIGHT_STEPS && v > 0.0f; ++n) {
    v = std::max(0.0f, v - brake);
    distance += v * step_;
  }
  return distance;
}

void JumpPlanner::Wait(std::vector<Roof>& row, Body& body, int ride, int steps) const {
  for (int d = 0; d < steps; ++d) {
    // ride is a place in row, not a building index; with -1 the body stays put while the row
    // moves.
    const engine::Vector2 before = ride >= 0 ? row[ride].position : engine::Vector2{};
    Advance(row);
    if (ride >= 0) {
      body.position += row[ride].position - before;
    }
  }
}

JumpPlanner::Arc JumpPlanner::Launch(std::vector<Roof>& row, Body& body, int standingOn,
                                     float charge, int delaySteps) const {
  Wait(row, body, Find(row, standingOn), delaySteps);
  const float speed = charge * jumpMagnitude_;
  return Arc{speed, speed, body.position.x, body.position.y};
}

void JumpPlanner::StepFlight(std::vector<Roof>& row, Arc& arc) const {
  Advance(row);
  // Speed first, then position: with vy 5, gravity 10 and a step of 0.02, vy becomes 4.8 and the
  // body rises 0.096, not 0.1. The other order would make jumps come out too high.
  arc.vy -= gravity_ * step_;
  arc.x += arc.speed * step_;
  arc.y += arc.vy * step_;
}

JumpPlanner::Flight JumpPlanner::Fly(std::vector<Roof> row, Body body, int standingOn, float charge,
                                     int delaySteps) const {
  Arc arc = Launch(row, body, standingOn, charge, delaySteps);
  const float half = body.size.x * 0.5f;
  const float feetBelow = body.FeetBelow();
  float lowestTop = std::numeric_limits<float>::max();
  std::vector<float> previousTops(row.size());
  for (std::size_t j = 0; j < row.size(); ++j) {
    previousTops[j] = row[j].Top();
    lowestTop = std::min(lowestTop, row[j].Top());
  }
  float previousFeet = arc.y - feetBelow;
  Flight flight;
  for (int n = 1; n <= MAX_FLIGHT_STEPS; ++n) {
    StepFlight(row, arc);
    const float feet = arc.y - feetBelow;
    const float cx = arc.x + body.offset.x;
    for (std::size_t j = 0; j < row.size(); ++j) {
      const Roof& roof = row[j];
      if (!(feet < roof.Top() && cx + half > roof.Left() && cx - half < roof.Right())) {
        continue;
      }
      flight.building = roof.index;
      flight.x = cx;
      flight.restX = cx + SlideDistance(arc.speed, arc.vy, body.friction);
      flight.steps = n;
      // On a roof from 0 to 4, coming down at 1 and sliding 2 gives min(1, 4 - 3) = 1, a landing;
      // sliding 3.5 gives min(1, -0.5) = -0.5, a corner.
      flight.margin = std::min(cx - roof.Left(), roof.Right() - flight.restX);
      // Feet at or above this roof's top one step earlier came from above; otherwise the body met
      // the side. The earlier top is compared because the roof may have moved too, and 1e-4
      // absorbs rounding.
      if (previousFeet >= previousTops[j] - 1e-4f) {
        flight.outcome = flight.margin >= 0.0f ? Outcome::Lands : Outcome::Corner;
      } else {
        flight.outcome = Outcome::HitsWall;
      }
      return flight;
    }
    if (feet < lowestTop - 0.25f) {
      flight.outcome = Outcome::Falls;
      flight.x = cx;
      flight.restX = cx;
      flight.steps = n;
      return flight;
    }
    previousFeet = feet;
    for (std::size_t j = 0; j < row.size(); ++j) {
      previousTops[j] = row[j].Top();
    }
  }
  flight.x = arc.x;
  flight.steps = MAX_FLIGHT_STEPS;
  return flight;
}

// The row is changed in place so that the caller can read the roof where it stands at the
// crossing. through is a place in row, while standingOn is a building index. Sideways position is
// not tested, so a flight that passes beside the roof counts; rising through its height does not,
// hence the tests of vy.
std::optional<JumpPlanner::Arc> JumpPlanner::DownThrough(std::vector<Roof>& row, Body body,
                                                         int standingOn, int through, float charge,
                                                         int delaySteps) const {
  Arc arc = Launch(row, body, standingOn, charge, delaySteps);
  float previousFeet = arc.y - body.FeetBelow();
  float previousTop = row[through].Top();
  for (int n = 1; n <= MAX_FLIGHT_STEPS; ++n) {
    StepFlight(row, arc);
    const float feet = arc.y - body.FeetBelow();
    if (arc.vy < 0.0f && previousFeet >= previousTop && feet < row[through].Top()) {
      return arc;
    }
    if (arc.vy < 0.0f && feet < previousTop - 1.0f) {
      return std::nullopt;
    }
    previousFeet = feet;
    previousTop = row[through].Top();
  }
  return std::nullopt;
}

std::optional<float> JumpPlanner::Miss(std::vector<Roof> row, Body body, int standingOn, int target,
                                       float charge, int delaySteps) const {
  const int aim = Find(row, target);
  if (aim < 0) {
    return std::nullopt;
  }
  const std::optional<Arc> down = DownThrough(row, body, standingOn, aim, charge, delaySteps);
  // Solve treats none at a middle charge like a miss below zero and goes on to longer charges.
  if (!down) {
    return std::nullopt;
  }
  // The stretch from the landing to the end of the slide is centred on the roof, which leaves the
  // most room on both sides. The slide counts wherever the flight comes down, so that the miss
  // grows smoothly with the charge.
  return down->x + body.offset.x + SlideDistance(down->speed, down->vy, body.friction) * 0.5f -
         row[aim].Centre();
}

std::optional<float> JumpPlanner::GapMiss(std::vector<Roof> row, Body body, int standingOn,
                                          int gapAfter, float charge, int delaySteps) const {
  const int before = Find(row, gapAfter);
  if (before < 0 || Find(row, gapAfter + 1) < 0) {
    return std::nullopt;
  }
  // Down past the roof it leaves just beyond its edge: the character then drops into the gap
  // rather than onto the corner of the next roof.
  const std::optional<Arc> down = DownThrough(row, body, standingOn, before, charge, delaySteps);
  if (!down) {
    return std::nullopt;
  }
  // A body 0.6 wide needs 0.3 + 0.15 = 0.45, so for a roof ending at 5 the aim is 5.45.
  const float clearance = body.size.x * 0.5f + 0.15f;
  return down->x + body.offset.x - (row[before].Right() + clearance);
}

}  // namespace app
