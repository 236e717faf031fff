/*
 * Keeps the scene's object tree and drives component hooks from it. Creating, moving or destroying
 * objects, or toggling components, leads to RefreshActivation and SyncComponent, which compare the
 * wanted state with the last notified one and run Awake, OnEnable or OnDisable on a difference. An
 * enabled component enters the phase lists and, until started, the pending starts, which RunPhase
 * drains before it walks a phase. Hooks can re-enter the scene at many points, so loops use
 * indices, removals leave null slots, and flags are set before the hook they guard.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Guarded.h"

namespace engine {
namespace {

constexpr int kFixed = 0;
constexpr int kUpdate = 1;
constexpr int kLate = 2;
// Indexed by the phase constants above; phases_ and a component's slots_ use the same order, so
// all of them must change together.
constexpr unsigned kPhaseMask[3] = {Component::kFixedUpdate, Component::kUpdate,
                                    Component::kLateUpdate};

}  // namespace

Scene::Scene(Engine& engine) : engine_(engine), routines_(engine.time()) {}

// DestroyNow takes the root out of roots_, which ends the loop, and the hooks run while the
// scene's members still exist.
Scene::~Scene() {
  while (!roots_.empty()) {
    DestroyNow(roots_.back()->gameObject());
  }
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  // The object's own position in objects_, which lets DeleteTree remove it without a search.
  ref.storageIndex_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(object));
  ref.transform_.parent_ = parent;
  (parent != nullptr ? parent->children_ : roots_).push_back(&ref.transform_);
  return ref;
}

void Scene::Destroy(GameObject& object) {
  if (!object.destroyPending_) {
    object.destroyPending_ = true;
    pendingDestroy_.push_back(&object);
  }
}

void Scene::DestroyImmediate(GameObject& object) {
  // A queued pointer would dangle once the object is deleted here, and FlushDestroyed would follow
  // it.
  std::erase(pendingDestroy_, &object);
  DestroyNow(object);
}

void Scene::FlushDestroyed() {
  while (!pendingDestroy_.empty()) {
    GameObject* object = pendingDestroy_.back();
    // Popped before the destruction, since OnDestroy hooks may queue more objects; the loop takes
    // those too.
    pendingDestroy_.pop_back();
    DestroyNow(*object);
  }
}

void Scene::DestroyNow(GameObject& object) {
  // Take the tree out of the hierarchy first so it reads as inactive, then tell its components.
  object.activeSelf_ = false;
  // An open batch would only queue the refresh. Depth 0 makes OnDisable run now, while the tree is
  // still whole.
  const int depth = std::exchange(batchDepth_, 0);
  RefreshActivation(object);
  batchDepth_ = depth;
  std::vector<GameObject*> tree;
  tree.push_back(&object);
  // Lists the tree level by level, parents before children. The vector grows during the walk, so
  // iterators would not survive.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (Transform* child : tree[i]->transform_.children_) {
      tree.push_back(&child->gameObject());
    }
  }
  for (GameObject* o : tree) {
    o->life_.End();
    for (auto& c : o->components_) {
      // OnDestroy goes only to components that had Awake. The flag is set first, so a
      // SyncComponent call made from the hook returns early.
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
      }
      c->destroyed_ = true;
      routines_.StopAll(c.get());
      if (c->startPending_) {
        // Nulled, not erased: other components' startSlot_ values stay right, and RunStarts may be
        // walking the list.
        pendingStarts_[c->startSlot_] = nullptr;
        c->startPending_ = false;
      }
    }
    std::erase(batchRefresh_, o);
    std::erase(pendingDestroy_, o);
  }
  auto& siblings = SiblingsOf(object.transform_);
  std::erase(siblings, &object.transform_);
  object.transform_.parent_ = nullptr;
  object.transform_.InvalidateShape();
  DeleteTree(object);
}

// Children go first, because deleting the object also frees the list being walked. The last entry
// fills the gap: with 5 objects, removing index 1 moves the one at 4 to 1 and updates its
// storageIndex_.
void Scene::DeleteTree(GameObject& object) {
  for (Transform* child : object.transform_.children_) {
    DeleteTree(child->gameObject());
  }
  const auto index = static_cast<std::size_t>(object.storageIndex_);
  if (index != objects_.size() - 1) {
    std::swap(objects_[index], objects_.back());
    objects_[index]->storageIndex_ = static_cast<int>(index);
  }
  objects_.pop_back();
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
  // Pushed in reverse so that the first sibling is popped first. Skipping an inactive object skips
  // its whole subtree.
  std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& o = t->gameObject();
    if (!includeInactive && !o.activeSelf()) {
      continue;
    }
    if (o.name() == name) {
      return &o;
    }
    stack.insert(stack.end(), t->children_.rbegin(), t->children_.rend());
  }
  return nullptr;
}

Scene::Batch::Batch(Scene& scene) : scene_(scene) {
  ++scene_.batchDepth_;
}

Scene::Batch::~Batch() {
  scene_.EndBatch();
}

void Scene::EndBatch() {
  if (--batchDepth_ > 0) {
    return;
  }
  // Objects woken here may start batches of their own; take the list as it grows.
  for (std::size_t i = 0; i < batchRefresh_.size(); ++i) {
    RefreshActivation(*batchRefresh_[i]);
  }
  batchRefresh_.clear();
}

void Scene::SyncComponent(Component& c) {
  if (batchDepth_ > 0) {
    if (std::find(batchRefresh_.begin(), batchRefresh_.end(), c.gameObject_) ==
        batchRefresh_.end()) {
      batchRefresh_.push_back(c.gameObject_);
    }
    return;
  }
  if (c.destroyed_) {
    return;
  }
  const bool objectActive = c.gameObject_->activeInHierarchy();
  if (objectActive && !c.awoken_) {
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Read again after Awake, which may have disabled the component or deactivated its object.
  const bool shouldBeActive = c.enabled_ && c.gameObject_->activeInHierarchy() && !c.destroyed_;
  if (shouldBeActive == c.activeNotified_) {
    return;
  }
  // Recorded before the hooks, so a nested call from one of them sees the new state and does not
  // notify twice.
  c.activeNotified_ = shouldBeActive;
  c.ActiveChanged(shouldBeActive);
  if (shouldBeActive) {
    AddToPhases(c);
    // A component disabled and enabled again before its Start keeps its one slot.
    if (!c.started_ && !c.startPending_) {
      c.startPending_ = true;
      c.startSlot_ = pendingStarts_.size();
      pendingStarts_.push_back(&c);
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else {
    RemoveFromPhases(c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Scene::RefreshActivation(GameObject& root) {
  if (batchDepth_ > 0) {
    if (std::find(batchRefresh_.begin(), batchRefresh_.end(), &root) == batchRefresh_.end()) {
      batchRefresh_.push_back(&root);
    }
    return;
  }
  const bool active = root.activeInHierarchy();
  // Indices, not iterators: hooks may add components or children while we walk.
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    SyncComponent(*root.components_[i]);
  }
  if (!active) {
    // This covers components that were already disabled, for which SyncComponent returned early.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
      routines_.StopAll(root.components_[i].get());
    }
  }
  for (std::size_t i = 0; i < root.transform_.children_.size(); ++i) {
    RefreshActivation(root.transform_.children_[i]->gameObject());
  }
}

std::vector<Transform*>& Scene::SiblingsOf(const Transform& t) {
  return t.parent_ != nullptr ? t.parent_->children_ : roots_;
}

void Scene::Reparent(Transform& child, Transform* newParent) {
  // SiblingsOf reads parent_, so the child must leave the old list before parent_ changes.
  std::erase(SiblingsOf(child), &child);
  child.parent_ = newParent;
  child.InvalidateShape();
  SiblingsOf(child).push_back(&child);
  RefreshActivation(child.gameObject());
}

void Scene::AddToPhases(Component& c) {
  for (int p = 0; p < 3; ++p) {
    // A negative slot means not listed, which keeps a component from entering a phase twice.
    if ((c.hooks_ & kPhaseMask[p]) != 0 && c.slots_[p] < 0) {
      c.slots_[p] = static_cast<int>(phases_[p].items.size());
      phases_[p].items.push_back(&c);
    }
  }
}

void Scene::RemoveFromPhases(Component& c) {
  for (int p = 0; p < 3; ++p) {
    if (c.slots_[p] >= 0) {
      phases_[p].items[static_cast<std::size_t>(c.slots_[p])] = nullptr;
      phases_[p].hasHoles = true;
      c.slots_[p] = -1;
    }
  }
}

// Closes the holes and keeps the order: [A, null, B] becomes [A, B], with B's slot going from 2 to
// 1. It waits while a walk is under way, as shifting entries would make RunPhase skip some.
void Scene::Compact(int phase) {
  PhaseList& list = phases_[phase];
  if (!list.hasHoles || list.iterating > 0) {
    return;
  }
  std::size_t j = 0;
  for (Component* c : list.items) {
    if (c != nullptr) {
      c->slots_[phase] = static_cast<int>(j);
      list.items[j++] = c;
    }
  }
  list.items.resize(j);
  list.hasHoles = false;
}

void Scene::RunStarts() {
  // Start may enable further components; they are appended and started in this same pass.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    if (c == nullptr) {
      continue;
    }
    c->startPending_ = false;
    // One disabled in the meantime is dropped unstarted, and SyncComponent queues it again when it
    // is next enabled.
    if (c->activeNotified_ && !c->started_) {
      c->started_ = true;
      Guarded(*c, "Start", [&] { c->Start(); });
    }
  }
  pendingStarts_.clear();
}

void Scene::RunPhase(int phase) {
  RunStarts();
  Compact(phase);
  PhaseList& list = phases_[phase];
  ++list.iterating;
  // Components enabled during the walk wait for the next frame (and their Start).
  const std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list.items[i];
    if (c == nullptr || !c->started_) {
      continue;
    }
    switch (phase) {
      case kFixed:
        Guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
        break;
      case kUpdate:
        Guarded(*c, "Update", [&] { c->Update(); });
        break;
      default:
        Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
        break;
    }
  }
  --list.iterating;
  Compact(phase);
}

void Scene::RunFixedUpdate() {
  RunPhase(kFixed);
}

void Scene::RunUpdate() {
  RunPhase(kUpdate);
}

void Scene::RunLateUpdate() {
  RunPhase(kLate);
}

}  // namespace engine
