#pragma once

#include "game/core/Vector2ScoreDataGameEvent.h"

namespace game {

// Listener for Vector2ScoreDataGameEvent channels: invokes its Response with the payload.
class Vector2ScoreDataGameEventListener final
    : public TypedGameEventListener<engine::Vector2, ScoreData> {};

}  // namespace game
