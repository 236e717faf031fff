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

BuildingMotion BuildingMotion::After(BuildingType type, float dt, int steps, bool touched,
                                     float roofAbove, float floor) const {
  if (steps <= 0 || type == BuildingType::Normal || speed == 0.0f) {
    return *this;
  }
  BuildingMotion m = Next(type, dt, touched, roofAbove, floor);
  // Untouched, the next state depends on position and speed alone: once the state right after a
  // turn comes round again, the steps since then repeat for ever and whole rounds are skipped.
  // The state is kept after turns 1, 2, 4, 8...: a round of any number of turns is found.
  BuildingMotion mark = m;
  int markedAt = -1;
  int turns = 0;
  int nextMark = 1;
  for (int done = 1; done < steps; ++done) {
    const BuildingMotion next = m.Next(type, dt, false, roofAbove, floor);
    const bool turned = (next.speed < 0.0f) != (m.speed < 0.0f);
    m = next;
    if (!turned) {
      continue;
    }
    if (markedAt >= 0 && m.position == mark.position && m.speed == mark.speed) {
      const int round = done - markedAt;
      done += (steps - 1 - done) / round * round;
      markedAt = -1;
      nextMark = 0;
      continue;
    }
    if (++turns == nextMark) {
      mark = m;
      markedAt = done;
      nextMark = nextMark <= steps / 2 ? nextMark * 2 : 0;
    }
  }
  return m;
}

}  // namespace game
