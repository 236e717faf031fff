#pragma once

#include <string>
#include <string_view>

#include "engine/core/DataAsset.h"

namespace game {

// One shared text, set with the asset. Menu ids, backdrop ids and theme ids are StringVariables.
class StringVariable : public engine::DataAsset {
 public:
  std::string Value;

  void SetValue(std::string_view value);
  void ApplyChange(std::string_view amount);
};

}  // namespace game
