/*
 * Finds the pool behind a template or a handed-out object. A template's instance ID maps to a
 * random pool ID, which in turn is the key of the pool in allPools. A handed-out object carries
 * that pool ID in its DynamicPoolItem, so a return goes straight to allPools without the template.
 */
#include "game/core/DynamicPoolSO.h"

#include "engine/core/Log.h"
#include "game/core/GameUtil.h"

namespace game {

namespace {
constexpr int POOL_ID_LENGTH = 16;
}  // namespace

void DynamicPoolSO::ResetState() {
  allPools = {};
  prefabInstanceIDToPoolID = {};
}

// The returned reference survives a rehash of the map, but not ResetState, which destroys the
// strings.
const std::string& DynamicPoolSO::PoolIDFor(int prefabInstanceID) {
  auto it = prefabInstanceIDToPoolID.find(prefabInstanceID);
  if (it == prefabInstanceIDToPoolID.end()) {
    std::string poolID;
    do {
      poolID = GameUtil::RandomString(POOL_ID_LENGTH);
    } while (allPools.contains(poolID));
    it = prefabInstanceIDToPoolID.emplace(prefabInstanceID, std::move(poolID)).first;
  }
  return it->second;
}

void DynamicPoolSO::MarkPoolItem(engine::GameObject& object,
                                 const std::shared_ptr<DynamicPoolBase>& pool) {
  // A reused object still has the marker from its first hand-out, and its pool has not changed, so
  // it is marked only once.
  if (object.GetComponent<DynamicPoolItem>() == nullptr) {
    auto& item = object.AddComponent<DynamicPoolItem>();
    item.Init(pool->poolID());
    item.WatchPool(pool);
  }
}

void DynamicPoolSO::ReturnObjectToPool(engine::Component* t) {
  if (t == nullptr) {
    engine::Log::Error("Not pool object, unable to return to pool: null");
    return;
  }
  engine::GameObject& object = t->gameObject();
  const auto* item = object.GetComponent<DynamicPoolItem>();
  if (item == nullptr) {
    engine::Log::Error("Not pool object, unable to return to pool: " + object.name());
    return;
  }
  const auto it = allPools.find(item->poolID());
  if (it != allPools.end()) {
    it->second->ReturnPooledObject(object);
  }
}

void DynamicPoolSO::ReturnAllObjectsToPool(const engine::Template& t) {
  const auto id = prefabInstanceIDToPoolID.find(t.GetInstanceID());
  if (id == prefabInstanceIDToPoolID.end()) {
    return;
  }
  // An ID is recorded before its pool is built, so this second lookup can miss even when the first
  // one hits.
  const auto it = allPools.find(id->second);
  if (it != allPools.end()) {
    it->second->ReturnAllObjectsToPool();
  }
}

const DynamicPoolBase* DynamicPoolSO::FindPool(const engine::Template& t) const {
  const auto id = prefabInstanceIDToPoolID.find(t.GetInstanceID());
  if (id == prefabInstanceIDToPoolID.end()) {
    return nullptr;
  }
  const auto it = allPools.find(id->second);
  return it != allPools.end() ? it->second.get() : nullptr;
}

}  // namespace game
