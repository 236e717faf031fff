#pragma once

#include "game/ui/Menu.h"

namespace game {

// The input blocker: a plain menu over everything that the server client opens while a request
// the player waits for is running, and closes when it ends. No behaviour of its own.
class Blocker final : public Menu {};

}  // namespace game
