#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace game {

class DynamicPoolBase;

// Marks an object handed out by the pool store and names its pool, so that the object can be
// returned without knowing its template. If the object is destroyed, its pool forgets it.
class DynamicPoolItem : public engine::Component {
 public:
  DynamicPoolItem() = default;
  ~DynamicPoolItem() override;

  const std::string& poolID() const { return poolID_; }
  void Init(std::string poolID) { poolID_ = std::move(poolID); }

  // The pool to tell when this object goes away; held weakly, so a pool dropped by the store's
  // ResetState is never touched.
  void WatchPool(std::weak_ptr<DynamicPoolBase> pool) { pool_ = std::move(pool); }

 private:
  std::string poolID_;
  std::weak_ptr<DynamicPoolBase> pool_;
};

}  // namespace game
