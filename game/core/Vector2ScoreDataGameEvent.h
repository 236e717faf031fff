#pragma once

#include "engine/math/Vector2.h"
#include "game/core/ScoreData.h"
#include "game/core/TypedGameEvent.h"

namespace game {

// Channel carrying a world position and the points of a landing: score popups.
class Vector2ScoreDataGameEvent final : public TypedGameEvent<engine::Vector2, ScoreData> {};

}  // namespace game
