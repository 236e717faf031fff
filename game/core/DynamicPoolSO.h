#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/DataAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/DynamicPoolBase.h"
#include "game/core/DynamicPoolItem.h"
#include "game/core/DynamicPoolType.h"

namespace game {

// The one store of object pools ("Dynamic Pool SO"): one bounded pool per template, made on the
// template's first request. Objects come and go through here and are never destroyed by it.
class DynamicPoolSO : public engine::DataAsset {
 public:
  // Forgets every pool; objects handed out before are left in the scene as they are.
  void ResetState();

  // An active object cloned from t under parent, parked at PARKING_POSITION for the caller to
  // place. countLimitation counts only when this call makes the pool. Null (logged) when the
  // template is missing or builds no T.
  template <class T>
  T* GetObjectFromPool(const engine::TemplateOf<T>& t, engine::Transform* parent,
                       int countLimitation) {
    if (!t) {
      engine::Log::Error("GetObjectFromPool without a template");
      return nullptr;
    }
    const std::string& poolID = PoolIDFor(t.GetInstanceID());
    auto it = allPools.find(poolID);
    if (it == allPools.end()) {
      auto pool = std::make_shared<DynamicPoolType<T>>(t, countLimitation);
      pool->SetPoolID(poolID);
      it = allPools.emplace(poolID, std::move(pool)).first;
    }
    // Held by value: the clone's hooks may use the store and rehash its maps.
    const std::shared_ptr<DynamicPoolBase> pool = it->second;
    engine::GameObject* object = pool->GetPooledObject(parent);
    if (object == nullptr) {
      return nullptr;
    }
    MarkPoolItem(*object, pool);
    return object->GetComponent<T>();
  }

  // Takes back one handed-out object. One without a pool marker is logged and left alone; one of
  // a pool forgotten by ResetState is left alone.
  void ReturnObjectToPool(engine::Component* t);

  // Takes back every object handed out from t, the last handed out first.
  template <class T>
  void ReturnAllObjectsToPool(const engine::TemplateOf<T>& t) {
    if (t) {
      ReturnAllObjectsToPool(*t.get());
    }
  }
  void ReturnAllObjectsToPool(const engine::Template& t);

  // The pool serving template t, or null while it has none.
  const DynamicPoolBase* FindPool(const engine::Template& t) const;
  std::size_t poolCount() const { return allPools.size(); }

 private:
  const std::string& PoolIDFor(int prefabInstanceID);
  static void MarkPoolItem(engine::GameObject& object,
                           const std::shared_ptr<DynamicPoolBase>& pool);

  std::unordered_map<std::string, std::shared_ptr<DynamicPoolBase>> allPools;
  std::unordered_map<int, std::string> prefabInstanceIDToPoolID;
};

}  // namespace game
