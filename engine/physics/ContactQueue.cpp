/*
 * Turns touches found in a physics step into enter callbacks on the components of both colliders.
 * Box2D's begin and end callbacks supply one part of them; a sweep over the kinematic bodies that
 * opted in supplies the rest, because Box2D makes no contact between two bodies when neither is
 * dynamic. Both append to one list of entries, which Dispatch empties after the step, once
 * handlers may change the world. Pairs are told apart by record ids, so the pointers in an entry
 * serve delivery only.
 */
#include "engine/physics/ContactQueue.h"

#include <algorithm>

#include "engine/physics/BodyRecords.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Guarded.h"

namespace engine::detail {

namespace {

// Sized for a busy screen, so that steady play does not grow the lists a step at a time.
constexpr std::size_t kInitialPairs = 64;

// The order of the arguments does not matter: ids 7 and 3 give 3 in the high half and 7 in the low
// half either way. The cast comes before the shift because shifting a 32-bit value by 32 is
// undefined.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) {
    std::swap(a, b);
  }
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

bool Contains(const std::vector<std::uint64_t>& keys, std::uint64_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool IsKinematicContactBody(const BodyRecord& r) {
  return r.rigidbody != nullptr && r.rigidbody->bodyType() == BodyType2D::Kinematic &&
         r.rigidbody->useFullKinematicContacts();
}

// How many points two fixtures placed at xa and xb touch in (0: apart), by the same manifold test
// Box2D uses for its own contacts; the world manifold's normal points from a to b.
int TouchPoints(const b2Fixture& a, const b2Transform& xa, const b2Fixture& b,
                const b2Transform& xb, b2WorldManifold& out) {
  const b2Shape* sa = a.GetShape();
  const b2Shape* sb = b.GetShape();
  // Whatever is not a polygon is cast to a circle below, so fixtures must be one of these two
  // kinds.
  const bool polyA = sa->GetType() == b2Shape::e_polygon;
  const bool polyB = sb->GetType() == b2Shape::e_polygon;
  b2Manifold m;
  bool swapped = false;
  if (polyA && polyB) {
    b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sa), xa,
                      static_cast<const b2PolygonShape*>(sb), xb);
  } else if (polyA) {
    b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), xa,
                              static_cast<const b2CircleShape*>(sb), xb);
  } else if (polyB) {
    // Box2D has this test only with the polygon first, so b leads here and the resulting normal
    // points from b to a until it is negated below.
    b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sb), xb,
                              static_cast<const b2CircleShape*>(sa), xa);
    swapped = true;
  } else {
    b2CollideCircles(&m, static_cast<const b2CircleShape*>(sa), xa,
                     static_cast<const b2CircleShape*>(sb), xb);
  }
  if (m.pointCount == 0) {
    return 0;
  }
  if (swapped) {
    out.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
    out.normal = -out.normal;
  } else {
    out.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
  }
  return m.pointCount;
}

// Two points (1, 0) and (3, 0) give (2, 0); a count of zero gives the zero vector instead of a
// division by zero.
Vector2 MeanPoint(const b2WorldManifold& wm, int count) {
  b2Vec2 sum{0.0f, 0.0f};
  for (int i = 0; i < count; ++i) {
    sum += wm.points[i];
  }
  return count > 0 ? FromB2(sum) / static_cast<float>(count) : Vector2{};
}

}  // namespace

ContactQueue::ContactQueue(const PhysicsWorld& owner) : owner_(owner) {
  touching_.reserve(kInitialPairs);
  kinematicPairs_.reserve(kInitialPairs);
  kinematicNow_.reserve(kInitialPairs);
  pieces_.reserve(kInitialPairs);
  entries_.reserve(kInitialPairs);
}

// The world is locked here: only count and queue.
void ContactQueue::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  ColliderRecord* a = RecordOf(fa);
  ColliderRecord* b = RecordOf(fb);
  const std::uint64_t key = PairKey(a->id, b->id);
  const auto it = std::find_if(touching_.begin(), touching_.end(),
                               [key](const auto& pair) { return pair.first == key; });
  // A collider may have several fixtures, and each touching fixture pair begins on its own. Only
  // the first makes an entry; the others raise the count, so a capsule whose box and circle both
  // land is reported once.
  if (it != touching_.end()) {
    ++it->second;
    return;
  }
  touching_.emplace_back(key, 1);
  Entry e{a->collider, b->collider, a->id, b->id, {}, {}, fa->IsSensor() || fb->IsSensor()};
  // Box2D computes no manifold for sensors, so a trigger entry keeps its zero point and normal.
  if (!e.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.point = MeanPoint(wm, contact->GetManifold()->pointCount);
    e.normal = FromB2(wm.normal);
  }
  entries_.push_back(e);
}

// Box2D also calls this while it destroys a touching fixture, so a collider's record must outlive
// its fixtures.
void ContactQueue::EndContact(b2Contact* contact) {
  const std::uint64_t key =
      PairKey(RecordOf(contact->GetFixtureA())->id, RecordOf(contact->GetFixtureB())->id);
  const auto it = std::find_if(touching_.begin(), touching_.end(),
                               [key](const auto& pair) { return pair.first == key; });
  // At zero the last pair takes this one's place. The order of the list is free, since lookups
  // scan by key.
  if (it != touching_.end() && --it->second == 0) {
    *it = touching_.back();
    touching_.pop_back();
  }
}

// Each pair of bodies is seen from the side with the smaller id.
void ContactQueue::FindKinematicContacts(const std::vector<BodyRecord*>& bodies) {
  kinematicNow_.clear();
  pieces_.clear();
  for (BodyRecord* r : bodies) {
    if (r->body == nullptr || !IsKinematicContactBody(*r)) {
      continue;
    }
    for (ColliderRecord* cr : r->colliders) {
      for (b2Fixture* fixture : cr->fixtures) {
        Piece piece{r, cr, fixture, {}};
        fixture->GetShape()->ComputeAABB(&piece.box, r->body->GetTransform(), 0);
        pieces_.push_back(piece);
      }
    }
  }
  // Sweep along x: only pieces whose boxes overlap in x are paired.
  std::sort(pieces_.begin(), pieces_.end(),
            [](const Piece& a, const Piece& b) { return a.box.lowerBound.x < b.box.lowerBound.x; });
  // With boxes spanning x 0 to 2, 1 to 3 and 2.5 to 4, the first meets the second and stops at the
  // third, as 2.5 is past 2. The sort makes that stop valid: later boxes start no further left.
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    for (std::size_t j = i + 1;
         j < pieces_.size() && pieces_[j].box.lowerBound.x <= pieces_[i].box.upperBound.x; ++j) {
      const bool iFirst = pieces_[i].body->id < pieces_[j].body->id;
      const Piece& self = iFirst ? pieces_[i] : pieces_[j];
      const Piece& other = iFirst ? pieces_[j] : pieces_[i];
      if (self.body == other.body || !b2TestOverlap(self.box, other.box)) {
        continue;
      }
      const std::uint64_t key = PairKey(self.collider->id, other.collider->id);
      // Only touching pairs are noted, so after a miss the colliders' other pieces still get their
      // test.
      if (Contains(kinematicNow_, key)) {
        continue;
      }
      b2WorldManifold wm;
      const int points = TouchPoints(*self.fixture, self.body->body->GetTransform(), *other.fixture,
                                     other.body->body->GetTransform(), wm);
      if (points == 0) {
        continue;
      }
      kinematicNow_.push_back(key);
      // Compared with the previous call's pairs, so a lasting touch makes one entry and a pair
      // that parts and meets again makes another.
      if (!Contains(kinematicPairs_, key)) {
        entries_.push_back({self.collider->collider, other.collider->collider, self.collider->id,
                            other.collider->id, MeanPoint(wm, points), FromB2(wm.normal),
                            self.fixture->IsSensor() || other.fixture->IsSensor()});
      }
    }
  }
  kinematicPairs_.swap(kinematicNow_);
}

// Whether the collider is still in this world under the record the entry was made with.
bool ContactQueue::Registered(const Collider* c, std::uint32_t id) const {
  // The pointer is read here, so Forget must have cleared it before the collider is freed. The id
  // rejects a collider that has since been given a different record.
  return c != nullptr && c->world_ == &owner_ && c->record_ != nullptr && c->record_->id == id;
}

void ContactQueue::Dispatch() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // A collider disabled since the step causes no entry; one that is underway reaches both.
    if (!Registered(entries_[i].a, entries_[i].idA) ||
        !Registered(entries_[i].b, entries_[i].idB)) {
      continue;
    }
    Deliver(i, true);
    Deliver(i, false);
  }
  entries_.clear();
}

// Calls every active component of one collider's object; handlers may disable or destroy
// colliders and objects, so everything is looked up again before each call.
void ContactQueue::Deliver(std::size_t index, bool sideA) {
  for (std::size_t k = 0;; ++k) {
    // Fetched anew each round, since a handler may have cleared a side through Forget or caused
    // the list to grow and move.
    const Entry& e = entries_[index];
    Collider* self = sideA ? e.a : e.b;
    Collider* other = sideA ? e.b : e.a;
    if (self == nullptr || other == nullptr) {
      return;
    }
    const auto& components = self->gameObject().components();
    if (k >= components.size()) {
      return;
    }
    Component* c = components[k].get();
    if (!c->isActiveAndEnabled()) {
      continue;
    }
    if (e.trigger) {
      Guarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); });
      continue;
    }
    Collision collision;
    collision.collider = other;
    collision.gameObject = &other->gameObject();
    collision.rigidbody = other->attachedRigidbody();
    collision.tag = other->gameObject().tag();
    collision.point = e.point;
    // The stored normal points from a to b. With a to the left of b it is (1, 0): a receives (-1,
    // 0) and b receives (1, 0), each pointing toward the receiver.
    collision.normal = sideA ? -e.normal : e.normal;
    Guarded(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
  }
}

// Clears the pointers but keeps the entry, so the index Dispatch is working on stays valid when a
// handler destroys a collider. The touch counts hold ids only and need no change here.
void ContactQueue::Forget(const Collider& collider) {
  for (Entry& e : entries_) {
    if (e.a == &collider) {
      e.a = nullptr;
    }
    if (e.b == &collider) {
      e.b = nullptr;
    }
  }
}

}  // namespace engine::detail
