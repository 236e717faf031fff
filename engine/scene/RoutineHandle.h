#pragma once

#include <cstdint>

namespace engine {

// Names a started routine; the default value names none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
