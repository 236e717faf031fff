#include "game/gameplay/BuildingMotion.h"

#include <cmath>

namespace game {

BuildingMotion BuildingMotion::Next(BuildingType type, float dt, bool touched, float roofAbove,
                                    float floor) const {
  BuildingMotion next = *this;
  switch (type) {
    case BuildingType::LeftRight:
      if (touched || position <= bandMin || position >= bandMax) {
        next.speed = -speed;
      }
      next.position += next.speed * dt;
      break;
    case BuildingType::UpDown:
      next.position += speed * dt;
      if (next.position <= bandMin || next.position >= bandMax) {
        next.speed = -speed;
      }
      // A roof sinking to the bottom of the view would leave nothing to land on.
      if (floor >= next.position + roofAbove) {
        next.speed = std::abs(next.speed);
      }
      break;
    case BuildingType::Normal:
      break;
  }
  return next;
}

}  // namespace game
