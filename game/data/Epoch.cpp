/*
 * Reads the system clock and drops the fraction of the current second.
 */
#include "game/data/Epoch.h"

#include <chrono>

namespace game {

std::int64_t Epoch::Current() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
}

}  // namespace game
