#include "game/core/DynamicPoolItem.h"

#include "engine/scene/GameObject.h"
#include "game/core/DynamicPoolBase.h"

namespace game {

// Runs while the object is being deleted: the pool only compares its address.
DynamicPoolItem::~DynamicPoolItem() {
  if (const std::shared_ptr<DynamicPoolBase> pool = pool_.lock()) {
    pool->Forget(gameObject());
  }
}

}  // namespace game
