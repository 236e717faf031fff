#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/DynamicPoolBase.h"

namespace game {

// One bounded pool of clones of a template whose root carries a T. Returned objects wait in a
// first-in first-out queue; at the bound the oldest object in use is handed out again. Once the
// pool has reached its working size, handing out and taking back allocate nothing.
template <class T>
class DynamicPoolType final : public DynamicPoolBase {
 public:
  // A limit below 1 becomes 1.
  DynamicPoolType(engine::TemplateOf<T> prefab, int countLimitation)
      : prefab_(prefab), countLimitation_(std::max(countLimitation, 1)) {}

  // Reuses the earliest returned object (re-parented to parent, keeping its world placement),
  // else clones the template under parent while fewer than countLimitation are in use, else
  // takes the oldest object in use, leaving its parent as it was. The object is active, parked
  // at PARKING_POSITION and listed last in use.
  T* GetFromPool(engine::Transform* parent) {
    Entry entry;
    if (idleCount_ > 0) {
      entry = PopIdle();
      entry.object->transform().SetParent(parent, true);
    } else if (static_cast<int>(inUsePool_.size()) < countLimitation_) {
      if (!Clone(parent, entry)) {
        return nullptr;
      }
    } else {
      entry = inUsePool_.front();
      inUsePool_.erase(inUsePool_.begin());
    }
    inUsePool_.push_back(entry);
    entry.object->transform().SetPosition(PARKING_POSITION);
    entry.object->SetActive(true);
    return entry.item;
  }

  void ReturnObjectToPool(T* t) {
    if (t != nullptr) {
      ReturnPooledObject(t->gameObject());
    }
  }

  // An object that is not in use here (returned twice, say) is only parked and deactivated:
  // queueing it again would hand it to two users.
  void ReturnPooledObject(engine::GameObject& object) override {
    const auto it = std::find_if(inUsePool_.begin(), inUsePool_.end(),
                                 [&](const Entry& e) { return e.object == &object; });
    if (it != inUsePool_.end()) {
      const Entry entry = *it;
      inUsePool_.erase(it);
      PushIdle(entry);
    } else {
      engine::Log::Warning("Object is not in use in its pool, not queued again: " + object.name());
    }
    object.transform().SetPosition(PARKING_POSITION);
    object.SetActive(false);
  }

  // Last handed out first, so the idle queue then holds them newest first.
  void ReturnAllObjectsToPool() override {
    // Bounded by the count at the start: a hook run by the deactivation cannot keep it going.
    for (std::size_t n = inUsePool_.size(); n > 0 && !inUsePool_.empty(); --n) {
      const Entry entry = inUsePool_.back();
      inUsePool_.pop_back();
      PushIdle(entry);
      entry.object->transform().SetPosition(PARKING_POSITION);
      entry.object->SetActive(false);
    }
  }

  engine::GameObject* GetPooledObject(engine::Transform* parent) override {
    T* t = GetFromPool(parent);
    return t != nullptr ? &t->gameObject() : nullptr;
  }

  void Forget(const engine::GameObject& object) override {
    std::erase_if(inUsePool_, [&](const Entry& e) { return e.object == &object; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < idleCount_; ++i) {
      const Entry e = idlePool_[(idleHead_ + i) % idlePool_.size()];
      if (e.object != &object) {
        idlePool_[(idleHead_ + kept) % idlePool_.size()] = e;
        ++kept;
      }
    }
    idleCount_ = kept;
  }

  const engine::TemplateOf<T>& prefab() const { return prefab_; }
  int countLimitation() const override { return countLimitation_; }
  int inUseCount() const override { return static_cast<int>(inUsePool_.size()); }
  int idleCount() const override { return static_cast<int>(idleCount_); }
  // The objects in use, oldest first.
  std::vector<T*> InUseObjects() const {
    std::vector<T*> out;
    out.reserve(inUsePool_.size());
    for (const Entry& e : inUsePool_) {
      out.push_back(e.item);
    }
    return out;
  }

 private:
  // The object pointer is kept beside the component so that Forget never dereferences either.
  struct Entry {
    T* item = nullptr;
    engine::GameObject* object = nullptr;
  };

  bool Clone(engine::Transform* parent, Entry& entry) {
    const engine::Template* tpl = prefab_.get();
    if (tpl == nullptr || !tpl->HasRecipe()) {
      engine::Log::Error("Pool template has no recipe, nothing to clone");
      return false;
    }
    engine::Engine* current = engine::Engine::Current();
    engine::Scene* scene = parent != nullptr    ? &parent->gameObject().scene()
                           : current != nullptr ? &current->scene()
                                                : nullptr;
    if (scene == nullptr) {
      engine::Log::Error("No scene to clone pool template into: " + tpl->name());
      return false;
    }
    engine::GameObject& object = tpl->Instantiate(*scene, parent);
    T* item = object.GetComponent<T>();
    if (item == nullptr) {
      engine::Log::Error("Pool template builds no component of the pool's type: " + tpl->name());
      object.SetActive(false);
      return false;
    }
    entry = Entry{item, &object};
    return true;
  }

  void PushIdle(const Entry& entry) {
    if (idleCount_ == idlePool_.size()) {
      // Grows in order, so the queue keeps its first-in first-out order.
      std::vector<Entry> grown(std::max<std::size_t>(8, idlePool_.size() * 2));
      for (std::size_t i = 0; i < idleCount_; ++i) {
        grown[i] = idlePool_[(idleHead_ + i) % idlePool_.size()];
      }
      idlePool_ = std::move(grown);
      idleHead_ = 0;
    }
    idlePool_[(idleHead_ + idleCount_) % idlePool_.size()] = entry;
    ++idleCount_;
  }

  Entry PopIdle() {
    const Entry entry = idlePool_[idleHead_];
    idleHead_ = (idleHead_ + 1) % idlePool_.size();
    --idleCount_;
    return entry;
  }

  engine::TemplateOf<T> prefab_;
  // A ring buffer: idleCount_ entries from idleHead_, the earliest returned first.
  std::vector<Entry> idlePool_;
  std::size_t idleHead_ = 0;
  std::size_t idleCount_ = 0;
  // Oldest first. Removal is linear in its length.
  std::vector<Entry> inUsePool_;
  int countLimitation_;
};

}  // namespace game
