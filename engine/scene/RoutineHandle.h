#pragma once

#include "engine/core/Lifetime.h"

namespace engine {

// Names a started routine; it reads false once the routine finished or was stopped, and so does
// the default value.
struct RoutineHandle {
  Lifetime::Token token;
  explicit operator bool() const { return !token.expired(); }
};

}  // namespace engine
