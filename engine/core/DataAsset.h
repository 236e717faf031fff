#pragma once

#include "engine/core/Object.h"

namespace engine {

// An object that lives for the whole process, outside the scene: channels, shared variables,
// collections. Owned by the AssetRegistry.
class DataAsset : public Object {
 public:
  using Object::Object;
};

}  // namespace engine
