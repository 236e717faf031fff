#pragma once

#include "game/core/GameResponse.h"

namespace game {

// A callback without arguments that a holder keeps and calls later: an ordered list of calls,
// empty when absent. Call it through SafetyAction::SafeInvoke.
using GameDelegate = GameResponse<>;

}  // namespace game
