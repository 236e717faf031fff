/*
 * Adds in unsigned arithmetic, since signed overflow would be undefined.
 */
#include "game/core/IntVariable.h"

#include <cstdint>

namespace game {

void IntVariable::ApplyChange(int amount) {
  // 2147483647 plus 1 becomes -2147483648.
  Value = static_cast<int>(static_cast<std::uint32_t>(Value) + static_cast<std::uint32_t>(amount));
}

}  // namespace game
