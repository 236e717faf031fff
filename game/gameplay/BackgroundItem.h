#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace game {

class StringVariable;

// One background picture of the scene, known by its id (the value a theme's bgSpritesIndex
// names).
class BackgroundItem : public engine::Component {
 public:
  StringVariable* id = nullptr;

  // The value of id; empty while id is not set.
  const std::string& ID() const;
};

}  // namespace game
