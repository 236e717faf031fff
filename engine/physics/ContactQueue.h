#pragma once

// Inside the physics layer only (its sources include this; the game never does).

#include <cstdint>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/math/Vector2.h"

namespace engine {

class Collider;
class PhysicsWorld;

namespace detail {

struct BodyRecord;
struct ColliderRecord;

// The contacts and trigger entries that began in a step, queued while the world steps and
// delivered after it, once per collider pair, to the active components of both colliders'
// objects. Box2D reports the pairs it simulates; pairs of kinematic bodies that ask for contacts
// are found here (Box2D makes no contacts between bodies that are not dynamic).
class ContactQueue : public b2ContactListener {
 public:
  explicit ContactQueue(const PhysicsWorld& owner);

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Queues the kinematic pairs among the bodies whose overlap began since the last call.
  void FindKinematicContacts(const std::vector<BodyRecord*>& bodies);
  void Dispatch();
  // The collider is being destroyed: its queued entries reach no one.
  void Forget(const Collider& collider);

 private:
  // An entry that began in a step, delivered after it.
  struct Entry {
    Collider* a = nullptr;  // nulled if the collider is destroyed before delivery
    Collider* b = nullptr;
    std::uint32_t idA = 0;
    std::uint32_t idB = 0;
    Vector2 point;
    Vector2 normal;  // from a toward b
    bool trigger = false;
  };

  // A fixture of a kinematic body that asks for contacts, where it stands and its box there.
  struct Piece {
    BodyRecord* body = nullptr;
    ColliderRecord* collider = nullptr;
    b2Fixture* fixture = nullptr;
    b2AABB box;
  };

  // A count per collider pair (the touching fixture pairs): a few dozen at most, so a list.
  using PairCounts = std::vector<std::pair<std::uint64_t, int>>;

  bool Registered(const Collider* c, std::uint32_t id) const;
  void Deliver(std::size_t index, bool sideA);

  const PhysicsWorld& owner_;
  PairCounts touching_;
  std::vector<std::uint64_t> kinematicPairs_;  // overlapping at the last look
  std::vector<std::uint64_t> kinematicNow_;
  std::vector<Piece> pieces_;
  std::vector<Entry> entries_;
};

}  // namespace detail
}  // namespace engine
