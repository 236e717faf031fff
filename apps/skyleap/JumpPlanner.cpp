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

void JumpPlanner::Advance(std::vector<Roof>& row, View& view, float bodyX) const {
  view.right = std::max(view.right + view.drift * step_, bodyX + view.ahead);
  const float low = view.right - view.width - view.moverMargin;
  const float high = view.right + view.moverMargin;
  for (Roof& roof : row) {
    if (roof.position.x >= low && roof.position.x <= high) {
      roof.Step(step_);
    }
  }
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
    const engine::Vector2 before = ride >= 0 ? row[ride].position : engine::Vector2{};
    Advance(row, body.view, body.position.x);
    if (ride >= 0) {
      body.position += row[ride].position - before;
    }
  }
}

JumpPlanner::Flight JumpPlanner::Fly(std::vector<Roof> row, Body body, int standingOn, float charge,
                                     int delaySteps) const {
  const int ride = Find(row, standingOn);
  Wait(row, body, ride, delaySteps);
  const float speed = charge * jumpMagnitude_;
  float vy = speed;
  float x = body.position.x;
  float y = body.position.y;
  const float half = body.size.x * 0.5f;
  const float feetBelow = body.FeetBelow();
  float lowestTop = std::numeric_limits<float>::max();
  std::vector<float> previousTops(row.size());
  for (std::size_t j = 0; j < row.size(); ++j) {
    previousTops[j] = row[j].Top();
    lowestTop = std::min(lowestTop, row[j].Top());
  }
  float previousFeet = y - feetBelow;
  Flight flight;
  for (int n = 1; n <= MAX_FLIGHT_STEPS; ++n) {
    Advance(row, body.view, x);
    vy -= gravity_ * step_;
    x += speed * step_;
    y += vy * step_;
    const float feet = y - feetBelow;
    const float cx = x + body.offset.x;
    for (std::size_t j = 0; j < row.size(); ++j) {
      const Roof& roof = row[j];
      if (!(feet < roof.Top() && cx + half > roof.Left() && cx - half < roof.Right())) {
        continue;
      }
      flight.building = roof.index;
      flight.x = cx;
      flight.restX = cx + SlideDistance(speed, vy, body.friction);
      flight.steps = n;
      flight.margin = std::min(cx - roof.Left(), roof.Right() - flight.restX);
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
  flight.x = x;
  flight.steps = MAX_FLIGHT_STEPS;
  return flight;
}

std::optional<float> JumpPlanner::Miss(std::vector<Roof> row, Body body, int standingOn, int target,
                                       float charge, int delaySteps) const {
  const int ride = Find(row, standingOn);
  const int aim = Find(row, target);
  if (aim < 0) {
    return std::nullopt;
  }
  Wait(row, body, ride, delaySteps);
  const float speed = charge * jumpMagnitude_;
  float vy = speed;
  float x = body.position.x;
  float y = body.position.y;
  float previousFeet = y - body.FeetBelow();
  float previousTop = row[aim].Top();
  for (int n = 1; n <= MAX_FLIGHT_STEPS; ++n) {
    Advance(row, body.view, x);
    vy -= gravity_ * step_;
    x += speed * step_;
    y += vy * step_;
    const float feet = y - body.FeetBelow();
    if (vy < 0.0f && previousFeet >= previousTop && feet < row[aim].Top()) {
      // The stretch from the landing to the end of the slide is centred on the roof, which
      // leaves the most room on both sides. The slide counts wherever the flight comes down, so
      // that the miss grows smoothly with the charge.
      return x + body.offset.x + SlideDistance(speed, vy, body.friction) * 0.5f - row[aim].Centre();
    }
    if (vy < 0.0f && feet < previousTop - 1.0f) {
      return std::nullopt;
    }
    previousFeet = feet;
    previousTop = row[aim].Top();
  }
  return std::nullopt;
}

std::optional<float> JumpPlanner::GapMiss(std::vector<Roof> row, Body body, int standingOn,
                                          int gapAfter, float charge, int delaySteps) const {
  const int ride = Find(row, standingOn);
  const int before = Find(row, gapAfter);
  const int after = Find(row, gapAfter + 1);
  if (before < 0 || after < 0) {
    return std::nullopt;
  }
  Wait(row, body, ride, delaySteps);
  const float speed = charge * jumpMagnitude_;
  float vy = speed;
  float x = body.position.x;
  float y = body.position.y;
  // Down past the roof it leaves just beyond its edge: the character then drops into the gap
  // rather than onto the corner of the next roof.
  auto height = [&] { return row[before].Top(); };
  const float clearance = body.size.x * 0.5f + 0.15f;
  float previousFeet = y - body.FeetBelow();
  float previousHeight = height();
  for (int n = 1; n <= MAX_FLIGHT_STEPS; ++n) {
    Advance(row, body.view, x);
    vy -= gravity_ * step_;
    x += speed * step_;
    y += vy * step_;
    const float feet = y - body.FeetBelow();
    if (vy < 0.0f && previousFeet >= previousHeight && feet < height()) {
      return x + body.offset.x - (row[before].Right() + clearance);
    }
    if (vy < 0.0f && feet < previousHeight - 1.0f) {
      return std::nullopt;
    }
    previousFeet = feet;
    previousHeight = height();
  }
  return std::nullopt;
}

}  // namespace app
