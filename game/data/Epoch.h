#pragma once

#include <cstdint>

namespace game {

// Wall-clock time as whole seconds since 1970-01-01 00:00:00 UTC.
class Epoch {
 public:
  // Truncated toward zero.
  static std::int64_t Current();
};

}  // namespace game
