#pragma once

#include "engine/core/DataAsset.h"

namespace game {

// One shared int, set with the asset.
class IntVariable : public engine::DataAsset {
 public:
  int Value = 0;

  void SetValue(int value) { Value = value; }
  // Wraps around like 32-bit two's-complement arithmetic.
  void ApplyChange(int amount);
};

}  // namespace game
