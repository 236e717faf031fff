/*
 * Resolves the picture's id, with a static fallback that keeps the reference valid.
 */
#include "game/gameplay/BackgroundItem.h"

#include "game/core/StringVariable.h"

namespace game {

const std::string& BackgroundItem::ID() const {
  static const std::string none;
  return id != nullptr ? id->Value : none;
}

}  // namespace game
