#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/Template.h"

namespace game {

// Finds a template by its name ("building/Japan/tile_2_column/a"); null when there is none.
// The data loaders resolve the template names of the authored files through it.
using TemplateLookup = std::function<const engine::Template*(std::string_view name)>;

}  // namespace game
