#pragma once

#include <cstdint>

namespace game {

// Which game server the server client talks to.
enum class ServerEnvEnum : std::int32_t {
  Development = 0,
  Staging = 1,
  Production = 2,
};

}  // namespace game
