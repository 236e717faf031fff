#pragma once

#include <string>
#include <utility>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// What the pool store needs of a pool whatever its component type. Pools work on scene objects
// and never destroy them.
class DynamicPoolBase {
 public:
  // Where handed-out and returned objects wait, out of sight, until their user places them.
  static constexpr engine::Vector3 PARKING_POSITION{9999.0f, 9999.0f, 0.0f};

  DynamicPoolBase() = default;
  virtual ~DynamicPoolBase() = default;
  DynamicPoolBase(const DynamicPoolBase&) = delete;
  DynamicPoolBase& operator=(const DynamicPoolBase&) = delete;

  // An active, parked object of this pool under parent, or null when the template cannot build.
  virtual engine::GameObject* GetPooledObject(engine::Transform* parent) = 0;
  // Takes the object back: idle, inactive and parked.
  virtual void ReturnPooledObject(engine::GameObject& object) = 0;
  virtual void ReturnAllObjectsToPool() = 0;
  // Drops every reference to an object that is being destroyed; it is not dereferenced.
  virtual void Forget(const engine::GameObject& object) = 0;

  virtual int countLimitation() const = 0;
  virtual int inUseCount() const = 0;
  virtual int idleCount() const = 0;

  // The store's key for this pool, empty for a pool used on its own.
  const std::string& poolID() const { return poolID_; }
  void SetPoolID(std::string poolID) { poolID_ = std::move(poolID); }

 private:
  std::string poolID_;
};

}  // namespace game
