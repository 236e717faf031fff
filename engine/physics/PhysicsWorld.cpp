#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Guarded.h"

namespace engine {

namespace detail {

struct ColliderRecord;

// What the world knows of one body: a RigidBody2D, or the fixed body of a collider without one.
struct BodyRecord {
  std::uint32_t id = 0;
  RigidBody2D* rigidbody = nullptr;  // null for a collider's own fixed body
  Collider* owner = nullptr;         // that collider
  GameObject* object = nullptr;      // whose transform places the body
  std::vector<ColliderRecord*> colliders;
  b2Body* body = nullptr;  // present while the body takes part in the step
  bool placed = false;
  // The transform's world pose when it was last copied to or from the body.
  Vector2 syncedPosition;
  float syncedRotation = 0.0f;
  // The body's pose as last set or written back; a change means the simulation moved it.
  b2Vec2 bodyPosition{0.0f, 0.0f};
  float bodyAngle = 0.0f;
  b2Vec2 heldPosition{0.0f, 0.0f};  // frozen axes keep these values through a step
  // The transform's parent and local pose at the last sync: while they stay, a dynamic body that
  // moves was carried by its parent's body (its carrier this step) and keeps its place on it.
  const Transform* syncedParent = nullptr;
  Vector3 syncedLocal;
  float syncedLocalRotation = 0.0f;
  BodyRecord* carrier = nullptr;
  // The body found on the parent's object when last looked up, good while the world's bodies
  // stay as they were then (see Impl::bodiesRound).
  const Transform* lookedUpParent = nullptr;
  BodyRecord* parentBody = nullptr;
  std::uint64_t lookedUpRound = 0;
  // A kinematic or fixed body moved by code far from every dynamic body keeps its old place in
  // the simulation until something could meet it (syncedPosition is where it really is).
  bool posePending = false;
  // Simulation window: the body's last known x, its reach around it, its place in the index.
  float knownX = 0.0f;
  float radius = 0.0f;
  bool indexed = false;
  bool wide = false;
  std::int64_t bucket = 0;
  double bucketLow = 0.0;  // the bucket's stretch of x: [bucketLow, bucketHigh)
  double bucketHigh = 0.0;
  std::size_t slot = 0;
  std::size_t allSlot = 0;
  std::uint64_t activeStamp = 0;
  // The box of Extent, kept while the poses of a sync stay put.
  mutable b2AABB extent{};
  mutable std::uint64_t extentStamp = 0;
  bool badPoseLogged = false;
};

struct ColliderRecord {
  std::uint32_t id = 0;
  Collider* collider = nullptr;
  BodyRecord* attached = nullptr;
  std::vector<b2Fixture*> fixtures;
  // The geometry the fixtures were built from.
  ColliderFrame frame;
  unsigned shapeVersion = 0;
  bool trigger = false;
  float extent = 0.0f;  // farthest reach of the shapes from the body's origin
  bool pending = false;
  bool noAreaLogged = false;
  // When the collider was last found on its right body: the world's bodiesRound and its
  // transform's shape version (a new parent up the chain changes it).
  std::uint64_t homeRound = 0;
  std::uint32_t homeShape = 0;
};

}  // namespace detail

namespace {

using detail::BodyRecord;
using detail::ColliderRecord;

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Box2D solver settings for the fixed step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Pieces thinner than this cannot take part in contacts.
constexpr float kMinHalfSize = b2_linearSlop;
// The window index: buckets along x; bodies that reach farther than one bucket are kept apart.
constexpr float kBucketWidth = 8.0f;
constexpr std::size_t kBucketRoom = 8;
// Bodies outside the window whose place is re-read per step, to notice moves made by code.
constexpr std::size_t kFarRefreshPerStep = 8;

b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}

Vector2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) {
    std::swap(a, b);
  }
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

std::int64_t BucketOf(float x) {
  const double key = std::clamp(std::floor(static_cast<double>(x) / kBucketWidth), -1e15, 1e15);
  return static_cast<std::int64_t>(key);
}

// A count per collider pair in one flat table that keeps its storage when pairs come and go, so
// that steps allocate nothing once it has met its working size.
class PairTable {
 public:
  bool Contains(std::uint64_t key) const { return Find(key) != kNone; }

  // The pair's count, made 0 when the pair is new.
  int& operator[](std::uint64_t key) {
    std::size_t at = Find(key);
    if (at == kNone) {
      if ((size_ + 1) * 2 > slots_.size()) {
        Grow();
      }
      at = Home(key);
      while (slots_[at].used) {
        at = (at + 1) & (slots_.size() - 1);
      }
      slots_[at] = {key, 0, true};
      ++size_;
    }
    return slots_[at].count;
  }

  // Lowers the pair's count; the pair leaves when it reaches 0. Unknown pairs are ignored.
  void Release(std::uint64_t key) {
    std::size_t at = Find(key);
    if (at == kNone || --slots_[at].count > 0) {
      return;
    }
    // Backward-shift deletion keeps every probe run unbroken.
    const std::size_t mask = slots_.size() - 1;
    std::size_t next = (at + 1) & mask;
    while (slots_[next].used) {
      const std::size_t home = Home(slots_[next].key);
      if (((next - home) & mask) >= ((next - at) & mask)) {
        slots_[at] = slots_[next];
        at = next;
      }
      next = (next + 1) & mask;
    }
    slots_[at] = {};
    --size_;
  }

  // Room for that many pairs before the table first grows.
  void Reserve(std::size_t pairs) {
    while ((pairs + 1) * 2 > slots_.size()) {
      Grow();
    }
  }

  void Clear() {
    if (size_ > 0) {
      std::fill(slots_.begin(), slots_.end(), Slot{});
      size_ = 0;
    }
  }

  void Swap(PairTable& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(size_, other.size_);
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    int count = 0;
    bool used = false;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t Home(std::uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & (slots_.size() - 1);
  }

  std::size_t Find(std::uint64_t key) const {
    if (size_ == 0) {
      return kNone;
    }
    for (std::size_t at = Home(key);; at = (at + 1) & (slots_.size() - 1)) {
      if (!slots_[at].used) {
        return kNone;
      }
      if (slots_[at].key == key) {
        return at;
      }
    }
  }

  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    size_ = 0;
    for (const Slot& slot : old) {
      if (slot.used) {
        (*this)[slot.key] = slot.count;
      }
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

struct Pose {
  Vector2 position;
  float rotation = 0.0f;
  bool finite = true;
};

Pose ReadPose(const Transform& t) {
  const Vector3 p = t.position();
  const float r = t.rotation();
  return {{p.x, p.y}, r, std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r)};
}

ColliderRecord* RecordOf(b2Fixture* fixture) {
  return reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
}

BodyRecord* RecordOf(b2Body* body) {
  return reinterpret_cast<BodyRecord*>(body->GetUserData().pointer);
}

void NoteLocal(BodyRecord& r) {
  const Transform& t = r.object->transform();
  r.syncedParent = t.parent();
  r.syncedLocal = t.localPosition();
  r.syncedLocalRotation = t.localRotation();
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

Vector2 MeanPoint(const b2WorldManifold& wm, int count) {
  b2Vec2 sum{0.0f, 0.0f};
  for (int i = 0; i < count; ++i) {
    sum += wm.points[i];
  }
  return count > 0 ? FromB2(sum) / static_cast<float>(count) : Vector2{};
}

}  // namespace

struct PhysicsWorld::Impl : b2ContactListener {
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

  explicit Impl(PhysicsWorld& ownerWorld) : owner(ownerWorld), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    // Sized for a busy screen, so that steady play does not grow them a step at a time.
    touching.Reserve(INITIAL_PAIRS);
    kinematicPairs.Reserve(INITIAL_PAIRS);
    kinematicNow.Reserve(INITIAL_PAIRS);
    pieces.reserve(INITIAL_PAIRS);
    entries.reserve(INITIAL_PAIRS);
    for (std::vector<BodyRecord*>* list : {&active, &next, &dynamics, &sleepers, &waiting}) {
      list->reserve(INITIAL_BODIES);
    }
    rehome.reserve(INITIAL_BODIES);
    KeepSpareBuckets();
  }
  static constexpr std::size_t INITIAL_PAIRS = 64;
  static constexpr std::size_t INITIAL_BODIES = 64;
  // Buckets made ahead for places that bodies reach for the first time in play.
  static constexpr std::size_t SPARE_BUCKETS = 16;

  PhysicsWorld& owner;
  b2World world;
  std::uint32_t nextId = 1;
  using BodyMap = std::unordered_map<std::uint32_t, std::unique_ptr<BodyRecord>>;
  using ColliderMap = std::unordered_map<std::uint32_t, std::unique_ptr<ColliderRecord>>;
  BodyMap bodies;
  ColliderMap colliders;
  // Records of components that left, kept with their map entries and lists for the next ones:
  // pooled objects come and go all the time.
  std::vector<BodyMap::node_type> spareBodies;
  std::vector<ColliderMap::node_type> spareColliders;
  std::vector<BodyRecord*> pendingBodies;
  std::vector<ColliderRecord*> pendingColliders;
  // Every placed body, for the round of re-reads of those outside the step: with its transform
  // and the transform's world version when the body's place was last read, kept side by side so
  // that a round touches little but the transforms.
  struct Placed {
    BodyRecord* record = nullptr;
    const Transform* transform = nullptr;
    std::uint32_t seenVersion = 0;
    bool simulated = false;
  };
  std::vector<Placed> all;
  std::vector<BodyRecord*> active;
  std::vector<BodyRecord*> next;
  using BucketMap = std::unordered_map<std::int64_t, std::vector<BodyRecord*>>;
  BucketMap buckets;
  std::vector<BucketMap::node_type> spareBuckets;
  std::vector<BodyRecord*> wide;
  bool hasWindow = false;
  float windowMin = 0.0f;
  float windowMax = 0.0f;
  bool refreshAll = false;
  std::size_t cursor = 0;
  std::uint64_t stamp = 0;
  PairTable touching;  // touching fixture pairs per collider pair
  PairTable kinematicPairs;
  PairTable kinematicNow;
  std::vector<Entry> entries;
  std::vector<ColliderShape> shapes;
  std::vector<Collider*> found;
  std::vector<ColliderRecord*> rehome;
  std::vector<BodyRecord*> waiting;  // bodies whose move may not reach the simulation yet
  // Dynamic bodies in the step, found at the start of the transform sync.
  std::vector<BodyRecord*> dynamics;
  // Dynamic bodies asleep at the start of the transform sync, found when first needed.
  std::vector<BodyRecord*> sleepers;
  bool sleepersFound = false;
  // Extent boxes are kept for the round of this number (0: none are).
  std::uint64_t extentRound = 0;
  std::uint64_t extentsKept = 0;
  // Counts every coming and going of a body record, of its place or of its Box2D body, and every
  // collider that changes body: what was found of the bodies under an older count is looked up
  // again.
  std::uint64_t bodiesRound = 1;

  // --- contacts reported by Box2D (the world is locked here: only count and queue) ---

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderRecord* a = RecordOf(fa);
    ColliderRecord* b = RecordOf(fb);
    if (++touching[PairKey(a->id, b->id)] != 1) {
      return;
    }
    Entry e{a->collider, b->collider, a->id, b->id, {}, {}, fa->IsSensor() || fb->IsSensor()};
    if (!e.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.point = MeanPoint(wm, contact->GetManifold()->pointCount) +
                ParkShift(*RecordOf(fa->GetBody()), *RecordOf(fb->GetBody()));
      e.normal = FromB2(wm.normal);
    }
    entries.push_back(e);
  }

  // How far a parked pair stands in the simulation from where it really is (both are shifted
  // alike, so either tells); nothing for any other pair.
  static Vector2 ParkShift(const BodyRecord& a, const BodyRecord& b) {
    if (!a.posePending || !b.posePending) {
      return {};
    }
    return a.syncedPosition - FromB2(a.bodyPosition);
  }

  void EndContact(b2Contact* contact) override {
    touching.Release(
        PairKey(RecordOf(contact->GetFixtureA())->id, RecordOf(contact->GetFixtureB())->id));
  }

  // --- records ---

  BodyRecord* NearestBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
      for (const auto& component : t->gameObject().components()) {
        auto* rb = dynamic_cast<RigidBody2D*>(component.get());
        if (rb != nullptr && rb->world_ == &owner && rb->record_ != nullptr &&
            rb->record_->placed) {
          return rb->record_;
        }
      }
    }
    return nullptr;
  }

  void LogBadPose(BodyRecord& r) {
    if (!r.badPoseLogged) {
      r.badPoseLogged = true;
      Log::Error("Physics body has a non-finite position: " + r.object->name());
    }
  }

  void Place(BodyRecord& r) {
    ++bodiesRound;
    const Pose p = ReadPose(r.object->transform());
    if (!p.finite) {
      LogBadPose(r);
    }
    r.placed = true;
    r.syncedPosition = p.finite ? p.position : Vector2{};
    r.syncedRotation = p.finite ? p.rotation : 0.0f;
    r.allSlot = all.size();
    all.push_back(
        {&r, &r.object->transform(), r.object->transform().worldVersion(), r.body != nullptr});
    Index(r, r.syncedPosition.x);
  }

  void Unplace(BodyRecord& r) {
    if (!r.placed) {
      return;
    }
    ++bodiesRound;
    Unindex(r);
    all[r.allSlot] = all.back();
    all[r.allSlot].record->allSlot = r.allSlot;
    all.pop_back();
    r.placed = false;
  }

  BodyRecord& NewBodyRecord(GameObject& object) {
    ++bodiesRound;
    const std::uint32_t id = nextId++;
    BodyRecord* record = nullptr;
    if (spareBodies.empty()) {
      record = bodies.emplace(id, std::make_unique<BodyRecord>()).first->second.get();
      record->colliders.reserve(2);
    } else {
      BodyMap::node_type node = std::move(spareBodies.back());
      spareBodies.pop_back();
      node.key() = id;
      record = node.mapped().get();
      bodies.insert(std::move(node));
      std::vector<ColliderRecord*> list = std::move(record->colliders);
      list.clear();
      *record = BodyRecord{};
      record->colliders = std::move(list);
    }
    record->id = id;
    record->object = &object;
    return *record;
  }

  ColliderRecord& NewColliderRecord(Collider& collider) {
    const std::uint32_t id = nextId++;
    ColliderRecord* record = nullptr;
    if (spareColliders.empty()) {
      record = colliders.emplace(id, std::make_unique<ColliderRecord>()).first->second.get();
      record->fixtures.reserve(3);  // a capsule is three pieces
    } else {
      ColliderMap::node_type node = std::move(spareColliders.back());
      spareColliders.pop_back();
      node.key() = id;
      record = node.mapped().get();
      colliders.insert(std::move(node));
      std::vector<b2Fixture*> list = std::move(record->fixtures);
      list.clear();
      *record = ColliderRecord{};
      record->fixtures = std::move(list);
    }
    record->id = id;
    record->collider = &collider;
    return *record;
  }

  void MakePending(ColliderRecord& cr) {
    if (!cr.pending) {
      cr.pending = true;
      pendingColliders.push_back(&cr);
    }
  }

  // Puts the collider on its nearest body, or on a fixed body of its own.
  void Attach(ColliderRecord& cr) {
    ++bodiesRound;
    BodyRecord* target = NearestBody(*cr.collider);
    if (target == nullptr) {
      target = &NewBodyRecord(cr.collider->gameObject());
      target->owner = cr.collider;
      Place(*target);
    }
    cr.attached = target;
    target->colliders.push_back(&cr);
    BuildFixtures(*target, cr);
    ShapesChanged(*target);
  }

  void Detach(ColliderRecord& cr) {
    BodyRecord* r = cr.attached;
    if (r == nullptr) {
      return;
    }
    ++bodiesRound;
    DestroyFixtures(cr);
    std::erase(r->colliders, &cr);
    cr.attached = nullptr;
    if (r->owner == cr.collider) {
      DestroyRecord(*r);
    } else {
      ShapesChanged(*r);
    }
  }

  // Removes a body; its remaining colliders look for a body again before the next step.
  void DestroyRecord(BodyRecord& r) {
    ++bodiesRound;
    DestroyBody(r);
    for (ColliderRecord* cr : r.colliders) {
      cr->attached = nullptr;
      MakePending(*cr);
    }
    r.colliders.clear();
    Unplace(r);
    std::erase(active, &r);
    std::erase(pendingBodies, &r);
    spareBodies.push_back(bodies.extract(r.id));
  }

  // --- Box2D bodies and fixtures ---

  b2BodyType TypeOf(const BodyRecord& r) const {
    if (r.rigidbody == nullptr) {
      return b2_staticBody;
    }
    switch (r.rigidbody->bodyType()) {
      case BodyType2D::Dynamic:
        return b2_dynamicBody;
      case BodyType2D::Kinematic:
        return b2_kinematicBody;
      case BodyType2D::Static:
        break;
    }
    return b2_staticBody;
  }

  void CreateBody(BodyRecord& r) {
    const Pose p = ReadPose(r.object->transform());
    if (!p.finite) {
      LogBadPose(r);
      return;
    }
    b2BodyDef def;
    def.type = TypeOf(r);
    def.position = ToB2(p.position);
    def.angle = p.rotation * kDegToRad;
    if (const RigidBody2D* rb = r.rigidbody) {
      def.linearVelocity = ToB2(rb->velocity_);
      def.fixedRotation = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezeRotation);
      // Box2D would still turn a fixed-rotation body by an angular velocity it starts with.
      def.angularVelocity = def.fixedRotation ? 0.0f : rb->angularVelocity_ * kDegToRad;
      def.gravityScale = rb->gravityScale_;
    }
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&r);
    r.body = world.CreateBody(&def);
    ++bodiesRound;
    if (r.placed) {
      all[r.allSlot].simulated = true;
    }
    r.syncedPosition = p.position;
    r.syncedRotation = p.rotation;
    NoteLocal(r);
    r.bodyPosition = r.body->GetPosition();
    r.bodyAngle = r.body->GetAngle();
    Index(r, p.position.x);
    for (ColliderRecord* cr : r.colliders) {
      BuildFixtures(r, *cr);
    }
    ShapesChanged(r);
  }

  // Takes the body out of the step; a RigidBody2D keeps its velocities for its return.
  void DestroyBody(BodyRecord& r) {
    if (r.body == nullptr) {
      return;
    }
    if (RigidBody2D* rb = r.rigidbody) {
      rb->velocity_ = FromB2(r.body->GetLinearVelocity());
      rb->angularVelocity_ = r.body->GetAngularVelocity() * kRadToDeg;
    }
    world.DestroyBody(r.body);
    r.body = nullptr;
    ++bodiesRound;
    if (r.placed) {
      all[r.allSlot].simulated = false;
    }
    r.posePending = false;
    for (ColliderRecord* cr : r.colliders) {
      cr->fixtures.clear();
    }
  }

  ColliderFrame FrameOf(const BodyRecord& r, const Collider& c) const {
    const Transform& t = c.transform();
    const Vector3 scale = t.lossyScale();
    ColliderFrame frame;
    frame.scale = {scale.x, scale.y};
    if (&c.gameObject() != r.object) {
      const Vector3 w = t.position();
      const Vector2 d{w.x - r.syncedPosition.x, w.y - r.syncedPosition.y};
      frame.position = RotateVector(d, -r.syncedRotation * kDegToRad);
      frame.rotation = (t.rotation() - r.syncedRotation) * kDegToRad;
    }
    return frame;
  }

  // Rebuilds the collider's pieces from its current geometry; fixtures only while simulated.
  void BuildFixtures(BodyRecord& r, ColliderRecord& cr) {
    DestroyFixtures(cr);
    Collider& c = *cr.collider;
    cr.frame = FrameOf(r, c);
    cr.shapeVersion = c.shapeVersion_;
    cr.trigger = c.isTrigger_;
    shapes.clear();
    c.AppendShapes(cr.frame, shapes);
    cr.extent = 0.0f;
    bool hasArea = false;
    for (const ColliderShape& s : shapes) {
      const bool usable = s.kind == ColliderShape::Kind::Box
                              ? s.halfSize.x >= kMinHalfSize && s.halfSize.y >= kMinHalfSize
                              : s.radius >= kMinHalfSize;
      if (!usable) {
        continue;
      }
      hasArea = true;
      const float reach =
          s.kind == ColliderShape::Kind::Box ? s.halfSize.Magnitude() + b2_polygonRadius : s.radius;
      cr.extent = std::max(cr.extent, s.center.Magnitude() + reach);
      if (r.body == nullptr) {
        continue;
      }
      b2FixtureDef def;
      def.friction =
          r.rigidbody != nullptr ? r.rigidbody->friction_ : RigidBody2D::DEFAULT_FRICTION;
      def.restitution = 0.0f;
      def.density = cr.trigger ? 0.0f : 1.0f;  // triggers add no mass
      def.isSensor = cr.trigger;
      def.userData.pointer = reinterpret_cast<std::uintptr_t>(&cr);
      b2PolygonShape polygon;
      b2CircleShape circle;
      if (s.kind == ColliderShape::Kind::Box) {
        polygon.SetAsBox(s.halfSize.x, s.halfSize.y, ToB2(s.center), s.angle);
        def.shape = &polygon;
      } else {
        circle.m_p = ToB2(s.center);
        circle.m_radius = s.radius;
        def.shape = &circle;
      }
      cr.fixtures.push_back(r.body->CreateFixture(&def));
    }
    if (!hasArea && !cr.noAreaLogged) {
      cr.noAreaLogged = true;
      Log::Warning("Collider has no area and cannot touch anything: " + c.gameObject().name());
    }
  }

  void DestroyFixtures(ColliderRecord& cr) {
    if (cr.attached != nullptr && cr.attached->body != nullptr) {
      for (b2Fixture* f : cr.fixtures) {
        cr.attached->body->DestroyFixture(f);
      }
    }
    cr.fixtures.clear();
  }

  // After the colliders of a body changed: mass, reach and a wake-up for what touches it.
  void ShapesChanged(BodyRecord& r) {
    float radius = 0.0f;
    for (const ColliderRecord* cr : r.colliders) {
      radius = std::max(radius, cr->extent);
    }
    r.radius = radius;
    if (r.indexed) {
      Index(r, r.knownX);
    }
    if (r.body != nullptr) {
      ApplyMass(r);
      Wake(r);
    }
  }

  // The set mass replaces Box2D's area-based one; the rotational inertia scales with it.
  void ApplyMass(BodyRecord& r) {
    if (r.body == nullptr || r.body->GetType() != b2_dynamicBody) {
      return;
    }
    r.body->ResetMassData();
    b2MassData md;
    r.body->GetMassData(&md);
    const float mass = r.rigidbody->mass_;
    const float centerSq = b2Dot(md.center, md.center);
    float centralInertia = md.I - md.mass * centerSq;
    if (md.mass > 0.0f) {
      centralInertia *= mass / md.mass;
    }
    md.I = centralInertia + mass * centerSq;
    md.mass = mass;
    r.body->SetMassData(&md);
  }

  // Wakes the body and whatever touches it: Box2D wakes nothing when a body is teleported.
  void Wake(BodyRecord& r) {
    Unpark(r);
    r.body->SetAwake(true);
    WakeTouching(r);
  }

  // Puts the body where it really is in the simulation, waking nothing.
  static void PlaceQuietly(BodyRecord& r) {
    r.posePending = false;
    r.body->SetTransform(ToB2(r.syncedPosition), r.syncedRotation * kDegToRad);
    r.bodyPosition = r.body->GetPosition();
    r.bodyAngle = r.body->GetAngle();
  }

  // A parked rider and its carrier leave their old places together, before anything may wake
  // or push either of them: their contact is only right while both stand where they were.
  void Unpark(BodyRecord& r) {
    BodyRecord* carrier = &r;
    if (r.body->GetType() == b2_dynamicBody) {
      if (!r.posePending) {
        return;
      }
      PlaceQuietly(r);
      carrier = r.carrier;
      if (carrier == nullptr || carrier->body == nullptr) {
        return;
      }
    }
    if (carrier->posePending) {
      PlaceQuietly(*carrier);
    }
    for (BodyRecord* d : dynamics) {
      if (d->carrier == carrier && d->body != nullptr && d->posePending) {
        PlaceQuietly(*d);
      }
    }
  }

  // The box around the body's fixtures where it stands in the simulation and, while its pose
  // waits, where it really is. Once every body of a sync has read its pose, bodies only leave
  // their old places for the real ones, so the box found first still holds them: it is kept.
  b2AABB Extent(const BodyRecord& r) const {
    if (extentsKept != 0 && r.extentStamp == extentsKept) {
      return r.extent;
    }
    const b2AABB box = FreshExtent(r);
    if (extentsKept != 0) {
      r.extent = box;
      r.extentStamp = extentsKept;
    }
    return box;
  }

  static b2AABB FreshExtent(const BodyRecord& r) {
    const b2Transform xf = PlaceOf(r);
    // Kept at its old place only shifted from the real one, the body's boxes there are shifted
    // alike.
    const bool shifted = r.posePending && SameTurn(r);
    const b2Vec2 shift = xf.p - r.body->GetPosition();
    b2AABB box{xf.p, xf.p};
    bool any = false;
    auto add = [&](const b2AABB& b) {
      box = any ? b2AABB{b2Min(box.lowerBound, b.lowerBound), b2Max(box.upperBound, b.upperBound)}
                : b;
      any = true;
    };
    for (const b2Fixture* f = r.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      const b2AABB& stale = f->GetAABB(0);
      add(stale);
      if (shifted) {
        add({stale.lowerBound + shift, stale.upperBound + shift});
      } else if (r.posePending) {
        b2AABB there;
        f->GetShape()->ComputeAABB(&there, xf, 0);
        add(there);
      }
    }
    return box;
  }

  static b2AABB Grown(b2AABB box, float by) {
    box.lowerBound -= b2Vec2(by, by);
    box.upperBound += b2Vec2(by, by);
    return box;
  }

  // Riders the body carries this step are left as they are: they moved with it.
  static void WakeTouching(BodyRecord& r, const BodyRecord* carrying = nullptr) {
    for (b2ContactEdge* edge = r.body->GetContactList(); edge != nullptr; edge = edge->next) {
      if (carrying == nullptr || RecordOf(edge->other)->carrier != carrying) {
        edge->other->SetAwake(true);
      }
    }
  }

  // After a move by code. What touches the body always wakes, except the riders it carries (their
  // place on it is unchanged, and waking them every step would keep them from ever sleeping). A
  // kinematic body without velocity wakes itself only when a sleeping dynamic body is near enough
  // to meet it (a contact between two sleeping bodies is never updated); otherwise, awake, it
  // would only cost an island of its own in every step, and what it touches keeps the contact up
  // to date.
  void WakeMoved(BodyRecord& r) {
    const b2Body& b = *r.body;
    const bool still = b.GetType() == b2_kinematicBody && b.GetLinearVelocity() == b2Vec2_zero &&
                       b.GetAngularVelocity() == 0.0f;
    if (!still || NearSleeper(r)) {
      r.body->SetAwake(true);
    }
    WakeTouching(r, &r);
  }

  // Whether a dynamic body that sleeps could meet this one: their fixtures' boxes come as close as
  // the broad phase's enlarged boxes may reach.
  bool NearSleeper(const BodyRecord& r) {
    if (!sleepersFound) {
      sleepersFound = true;
      sleepers.clear();
      for (BodyRecord* other : active) {
        if (other->body != nullptr && other->body->GetType() == b2_dynamicBody &&
            !other->body->IsAwake()) {
          sleepers.push_back(other);
        }
      }
    }
    constexpr float kReach = 10.0f * b2_aabbExtension;
    for (const BodyRecord* sleeper : sleepers) {
      if (sleeper->carrier == &r) {
        continue;  // it moves along with the body
      }
      const b2AABB there = Extent(*sleeper);
      for (const b2Fixture* f = r.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (b2TestOverlap(Grown(f->GetAABB(0), kReach), there)) {
          return true;
        }
      }
    }
    return false;
  }

  // --- the simulation window ---

  void Index(BodyRecord& r, float x) {
    const bool isWide = r.radius > kBucketWidth;
    r.knownX = x;
    if (r.indexed && !r.wide && !isWide && static_cast<double>(x) >= r.bucketLow &&
        static_cast<double>(x) < r.bucketHigh) {
      return;  // still in its bucket: most moves are small
    }
    const std::int64_t key = isWide ? 0 : BucketOf(x);
    if (r.indexed && r.wide == isWide && (isWide || r.bucket == key)) {
      return;
    }
    Unindex(r);
    std::vector<BodyRecord*>& list = isWide ? wide : Bucket(key);
    if (list.capacity() == 0) {
      // Room for the few bodies that pass through, so that a bucket is allocated once.
      list.reserve(kBucketRoom);
    }
    r.slot = list.size();
    list.push_back(&r);
    r.wide = isWide;
    r.bucket = key;
    r.bucketLow = static_cast<double>(key) * kBucketWidth;
    r.bucketHigh = static_cast<double>(key + 1) * kBucketWidth;
    r.indexed = true;
  }

  std::vector<BodyRecord*>& Bucket(std::int64_t key) {
    if (const auto it = buckets.find(key); it != buckets.end()) {
      return it->second;
    }
    if (spareBuckets.empty()) {
      return buckets[key];
    }
    BucketMap::node_type node = std::move(spareBuckets.back());
    spareBuckets.pop_back();
    node.key() = key;
    return buckets.insert(std::move(node)).position->second;
  }

  // Makes the spare buckets, with their room and the map's, while bodies are being added (a
  // stage being laid out), so that reaching a new place in play allocates nothing.
  void KeepSpareBuckets() {
    if (spareBuckets.size() >= SPARE_BUCKETS) {
      return;
    }
    buckets.reserve(buckets.size() + SPARE_BUCKETS);
    spareBuckets.reserve(SPARE_BUCKETS);
    // A key that BucketOf never gives.
    constexpr std::int64_t kSpareKey = std::numeric_limits<std::int64_t>::min();
    while (spareBuckets.size() < SPARE_BUCKETS) {
      const auto it = buckets.try_emplace(kSpareKey).first;
      it->second.reserve(kBucketRoom);
      spareBuckets.push_back(buckets.extract(it));
    }
  }

  void Unindex(BodyRecord& r) {
    if (!r.indexed) {
      return;
    }
    const auto bucket = buckets.find(r.bucket);
    std::vector<BodyRecord*>& list = r.wide ? wide : bucket->second;
    list[r.slot] = list.back();
    list[r.slot]->slot = r.slot;
    list.pop_back();
    // An emptied bucket stays with its storage: bodies pass back and forth between buckets.
    r.indexed = false;
  }

  // Re-reads the place of a body outside the step unless its transform kept it since last read.
  void Refresh(Placed& e) {
    const Transform& t = *e.transform;
    if (t.worldVersion() == e.seenVersion) {
      return;
    }
    // Reading the rotation brings the whole world placement up to date: a later move then
    // shows in the version.
    const Pose p = ReadPose(t);
    e.seenVersion = t.worldVersion();
    if (std::isfinite(p.position.x)) {
      Index(*e.record, p.position.x);
    }
  }

  void RefreshSome() {
    const std::size_t n = all.size();
    std::size_t refreshed = 0;
    for (std::size_t visited = 0;
         visited < n && visited < 4 * kFarRefreshPerStep && refreshed < kFarRefreshPerStep;
         ++visited) {
      if (cursor >= n) {
        cursor = 0;
      }
      Placed& e = all[cursor++];
      if (!e.simulated) {
        Refresh(e);
        ++refreshed;
      }
    }
  }

  bool InWindow(const BodyRecord& r) const {
    return r.knownX + r.radius >= windowMin && r.knownX - r.radius <= windowMax;
  }

  void Take(BodyRecord* r) {
    if (r->activeStamp != stamp) {
      r->activeStamp = stamp;
      next.push_back(r);
    }
  }

  void UpdateWindow() {
    ++stamp;
    next.clear();
    if (!hasWindow) {
      for (const Placed& e : all) {
        Take(e.record);
      }
    } else {
      if (refreshAll) {
        refreshAll = false;
        for (Placed& e : all) {
          if (!e.simulated) {
            Refresh(e);
          }
        }
      } else {
        RefreshSome();
      }
      const std::int64_t first = BucketOf(windowMin - kBucketWidth);
      const std::int64_t last = BucketOf(windowMax + kBucketWidth);
      auto takeInside = [&](const std::vector<BodyRecord*>& list) {
        for (BodyRecord* r : list) {
          if (InWindow(*r)) {
            Take(r);
          }
        }
      };
      if (static_cast<std::uint64_t>(last - first) >= buckets.size()) {
        for (const auto& [key, list] : buckets) {
          if (key >= first && key <= last) {
            takeInside(list);
          }
        }
      } else {
        for (std::int64_t key = first; key <= last; ++key) {
          if (const auto it = buckets.find(key); it != buckets.end()) {
            takeInside(it->second);
          }
        }
      }
      takeInside(wide);
    }
    for (BodyRecord* r : active) {
      if (r->activeStamp != stamp) {
        DestroyBody(*r);
      }
    }
    for (BodyRecord* r : next) {
      if (r->body == nullptr) {
        CreateBody(*r);
      }
    }
    std::swap(active, next);
  }

  // --- the step ---

  void ProcessPending() {
    if (!pendingBodies.empty()) {
      KeepSpareBuckets();
    }
    for (std::size_t i = 0; i < pendingBodies.size(); ++i) {
      BodyRecord& r = *pendingBodies[i];
      Place(r);
      // Colliders below a new body that sit on an outer body or on their own move to it.
      found.clear();
      r.object->GetComponentsInChildren<Collider>(found);
      for (Collider* c : found) {
        ColliderRecord* cr = c->record_;
        if (c->world_ == &owner && cr != nullptr && !cr->pending && cr->attached != &r &&
            NearestBody(*c) == &r) {
          Detach(*cr);
          MakePending(*cr);
        }
      }
    }
    pendingBodies.clear();
    for (std::size_t i = 0; i < pendingColliders.size(); ++i) {
      ColliderRecord& cr = *pendingColliders[i];
      cr.pending = false;
      Attach(cr);
    }
    pendingColliders.clear();
  }

  void SyncTransformsToBodies(float step) {
    rehome.clear();
    waiting.clear();
    sleepersFound = false;
    dynamics.clear();
    for (BodyRecord* r : active) {
      r->carrier = nullptr;
      if (r->body != nullptr && r->body->GetType() == b2_dynamicBody) {
        dynamics.push_back(r);
        r->carrier = CarrierOf(*r);
      }
    }
    for (BodyRecord* r : active) {
      if (r->body == nullptr) {
        continue;
      }
      const Pose p = ReadPose(r->object->transform());
      if (!p.finite) {
        LogBadPose(*r);
        continue;
      }
      if (p.position != r->syncedPosition || p.rotation != r->syncedRotation) {
        r->syncedPosition = p.position;
        r->syncedRotation = p.rotation;
        if (r->carrier != nullptr) {
          Carry(*r);
        } else if (MayWait(*r)) {
          r->posePending = true;
          waiting.push_back(r);
        } else {
          PushPose(*r);
        }
        Index(*r, p.position.x);
      } else if (r->posePending && r->body->GetType() != b2_dynamicBody) {
        waiting.push_back(r);
      }
      NoteLocal(*r);
      CheckColliders(*r);
    }
    // Every dynamic body stands where it will start the step now: what could meet one moves too.
    extentsKept = ++extentRound;
    for (BodyRecord* r : waiting) {
      if (r->body != nullptr && r->posePending && (!MayWait(*r) || NearDynamic(*r, step))) {
        PushPose(*r);
      }
    }
    SettleRiders(step);
    extentsKept = 0;
    for (ColliderRecord* cr : rehome) {
      Detach(*cr);
      Attach(*cr);
    }
    // Where every body starts the step is known now.
    for (BodyRecord* r : active) {
      if (r->body != nullptr) {
        HoldFrozenAxes(*r);
      }
    }
  }

  // Only a body that Box2D moves by itself, or that something touches, needs its place at once.
  // A body that touches only riders it carries may wait with them; one that a dynamic body is
  // merely near waits unless that body could reach it within the step (NearDynamic).
  static bool MayWait(const BodyRecord& r) {
    const b2Body& b = *r.body;
    if (b.GetType() == b2_dynamicBody || b.GetLinearVelocity() != b2Vec2_zero ||
        b.GetAngularVelocity() != 0.0f) {
      return false;
    }
    for (const b2ContactEdge* edge = b.GetContactList(); edge != nullptr; edge = edge->next) {
      if (edge->contact->IsTouching() && RecordOf(edge->other)->carrier != &r) {
        return false;
      }
    }
    return true;
  }

  // The dynamic body's place on the body of its parent, when the transform has kept both since the
  // last sync: whatever moved it then moved that body too.
  BodyRecord* CarrierOf(BodyRecord& r) const {
    const Transform& t = r.object->transform();
    const Transform* parent = t.parent();
    if (parent == nullptr || parent != r.syncedParent || t.localPosition() != r.syncedLocal ||
        t.localRotation() != r.syncedLocalRotation) {
      return nullptr;
    }
    // A rider stays on one roof for many steps: the search of the roof's components is kept.
    if (parent != r.lookedUpParent || r.lookedUpRound != bodiesRound) {
      r.lookedUpParent = parent;
      r.lookedUpRound = bodiesRound;
      r.parentBody = BodyOn(parent->gameObject(), r);
    }
    return r.parentBody;
  }

  // The simulated body, other than the rider's, of the object's own RigidBody2D or of its
  // collider's fixed body.
  BodyRecord* BodyOn(const GameObject& object, const BodyRecord& rider) const {
    for (const auto& component : object.components()) {
      BodyRecord* found = nullptr;
      if (const auto* rb = dynamic_cast<const RigidBody2D*>(component.get())) {
        found = rb->world_ == &owner ? rb->record_ : nullptr;
      } else if (const auto* c = dynamic_cast<const Collider*>(component.get())) {
        const ColliderRecord* cr = c->world_ == &owner ? c->record_ : nullptr;
        found = cr != nullptr && cr->attached != nullptr && cr->attached->owner == c ? cr->attached
                                                                                     : nullptr;
      }
      if (found != nullptr && found->body != nullptr && found != &rider) {
        return found;
      }
    }
    return nullptr;
  }

  // A rider moved with its carrier keeps its contacts and its rest: it is placed without waking,
  // so that a character standing on a moving roof sleeps as it does on a still one. It waits to
  // be placed until the end of the sync: with nothing but its carrier in reach, both may keep
  // their old places in the simulation (parked). The simulation then moves a rider that is awake
  // on the carrier's old place as it would on the real one, and the move is carried over to where
  // the rider really is.
  static void Carry(BodyRecord& r) { r.posePending = true; }

  // Whether anything but its carrier could meet the parked body within this step, where either
  // stands in the simulation or where it really is.
  bool NearAnything(const BodyRecord& r, float step) const {
    const b2AABB box = Extent(r);
    const float travel = r.body->GetLinearVelocity().Length() * step;
    for (const BodyRecord* other : active) {
      if (other == &r || other == r.carrier || other->body == nullptr) {
        continue;
      }
      const float reach = 10.0f * b2_aabbExtension +
                          2.0f * (travel + other->body->GetLinearVelocity().Length() * step);
      // Along x first: the other's shapes lie within its reach around its origin, where it
      // really is and where it stands in the simulation.
      const float x = other->body->GetPosition().x;
      if (std::max(other->knownX, x) + other->radius < box.lowerBound.x - reach ||
          std::min(other->knownX, x) - other->radius > box.upperBound.x + reach) {
        continue;
      }
      if (b2TestOverlap(Grown(box, reach), Extent(*other))) {
        return true;
      }
    }
    return false;
  }

  // Whether the rider and its carrier stand in the simulation where they really are, shifted
  // alike: the simulation then meets and moves them there as it would where they are. (A rider
  // that took its carrier while the carrier waited at an old place is not shifted alike.)
  static bool ShiftedAlike(const BodyRecord& rider, const BodyRecord& carrier) {
    const Vector2 apart = (rider.syncedPosition - FromB2(rider.body->GetPosition())) -
                          (carrier.syncedPosition - FromB2(carrier.body->GetPosition()));
    constexpr float kRounding = 0.5f * b2_linearSlop;
    return SameTurn(rider) && SameTurn(carrier) && std::abs(apart.x) <= kRounding &&
           std::abs(apart.y) <= kRounding;
  }

  // Riders carried this step: parked, or placed (and woken if they now meet something).
  void SettleRiders(float step) {
    for (BodyRecord* r : dynamics) {
      if (!r->posePending) {
        continue;
      }
      const BodyRecord* c = r->carrier;
      const bool park =
          c != nullptr && c->posePending && ShiftedAlike(*r, *c) && !NearAnything(*r, step);
      if (!park) {
        PlaceRider(*r);
      }
    }
    // A carrier that must move now takes every rider parked on it along, and the other way round.
    for (BodyRecord* r : waiting) {
      if (r->body != nullptr && r->posePending && !MayWait(*r)) {
        PushPose(*r);
      }
    }
    for (BodyRecord* r : dynamics) {
      if (r->posePending && (r->carrier == nullptr || !r->carrier->posePending)) {
        PlaceRider(*r);
      }
    }
  }

  void PlaceRider(BodyRecord& r) {
    PlaceQuietly(r);
    if (r.carrier != nullptr && r.carrier->posePending) {
      PushPose(*r.carrier);
    }
    if (!r.body->IsAwake() && MeetsOtherThanCarrier(r)) {
      Wake(r);
    }
  }

  // Whether the body, where it stands now, comes within reach of a contact with a fixture of
  // another body than its carrier (the bodies in the step are few: a plain scan).
  bool MeetsOtherThanCarrier(const BodyRecord& r) const {
    b2AABB box;
    bool any = false;
    for (const b2Fixture* f = r.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      box = any ? b2AABB{b2Min(box.lowerBound, f->GetAABB(0).lowerBound),
                         b2Max(box.upperBound, f->GetAABB(0).upperBound)}
                : f->GetAABB(0);
      any = true;
    }
    if (!any) {
      return false;
    }
    const b2Vec2 margin(b2_linearSlop, b2_linearSlop);
    box.lowerBound -= margin;
    box.upperBound += margin;
    for (const BodyRecord* other : active) {
      if (other == &r || other == r.carrier || other->body == nullptr) {
        continue;
      }
      if (b2TestOverlap(box, Extent(*other))) {
        return true;
      }
    }
    return false;
  }

  void PushPose(BodyRecord& r) {
    r.posePending = false;
    r.body->SetTransform(ToB2(r.syncedPosition), r.syncedRotation * kDegToRad);
    r.bodyPosition = r.body->GetPosition();
    r.bodyAngle = r.body->GetAngle();
    WakeMoved(r);
  }

  static b2Transform PlaceOf(const BodyRecord& r) {
    b2Transform xf = r.body->GetTransform();
    if (r.posePending) {
      xf.p = ToB2(r.syncedPosition);
      if (!SameTurn(r)) {
        xf.q.Set(r.syncedRotation * kDegToRad);
      }
    }
    return xf;
  }

  // Whether the body is turned in the simulation as it really is.
  static bool SameTurn(const BodyRecord& r) {
    return r.body->GetAngle() == r.syncedRotation * kDegToRad;
  }

  // Whether a dynamic body could reach one of the body's fixtures within this step, where they
  // are or where they still stand in the simulation: the boxes come within twice the distance
  // the dynamic body may travel in the step (its speed and what gravity adds to it), with a
  // margin. Shapes touch only where their boxes meet, and the step's sweep of the dynamic body
  // stays within its travel.
  bool NearDynamic(const BodyRecord& r, float step) {
    const float pull = world.GetGravity().Length() * step;
    for (const BodyRecord* d : dynamics) {
      if (d->carrier == &r) {
        continue;  // a rider it carries: they are placed together
      }
      const float speed =
          d->body->GetLinearVelocity().Length() + std::abs(d->body->GetGravityScale()) * pull;
      const float reach = 2.0f * b2_aabbExtension + 2.0f * speed * step;
      if (b2TestOverlap(Grown(Extent(r), reach), Extent(*d))) {
        return true;
      }
    }
    return false;
  }

  // Rebuilds colliders whose geometry changed; notes those that now belong to another body.
  void CheckColliders(BodyRecord& r) {
    bool changed = false;
    for (ColliderRecord* cr : r.colliders) {
      const Collider& c = *cr->collider;
      const Transform& t = c.transform();
      // A fixed shape belongs to no body; any other collider to the nearest one, looked for
      // again when the bodies or the collider's chain of parents may have changed.
      const bool checkHome = (r.owner != nullptr || &c.gameObject() != r.object) &&
                             (cr->homeRound != bodiesRound || cr->homeShape != t.shapeVersion());
      if (checkHome && NearestBody(c) != (r.owner != nullptr ? nullptr : &r)) {
        rehome.push_back(cr);
        continue;
      }
      if (c.shapeVersion_ != cr->shapeVersion || c.isTrigger_ != cr->trigger ||
          FrameOf(r, c) != cr->frame) {
        BuildFixtures(r, *cr);
        changed = true;
      }
      // The world placement was read just now (FrameOf): a new parent from here on shows in the
      // shape version.
      cr->homeRound = bodiesRound;
      cr->homeShape = t.shapeVersion();
    }
    if (changed) {
      ShapesChanged(r);
    }
  }

  static bool IsFrozenDynamic(const BodyRecord& r, bool& freezeX, bool& freezeY) {
    if (r.rigidbody == nullptr || r.body->GetType() != b2_dynamicBody) {
      return false;
    }
    freezeX = HasConstraint(r.rigidbody->constraints_, RigidbodyConstraints2D::FreezePositionX);
    freezeY = HasConstraint(r.rigidbody->constraints_, RigidbodyConstraints2D::FreezePositionY);
    return freezeX || freezeY;
  }

  static void HoldFrozenAxes(BodyRecord& r) {
    bool freezeX = false;
    bool freezeY = false;
    if (!IsFrozenDynamic(r, freezeX, freezeY)) {
      return;
    }
    r.heldPosition = r.body->GetPosition();
    b2Vec2 v = r.body->GetLinearVelocity();
    v.x = freezeX ? 0.0f : v.x;
    v.y = freezeY ? 0.0f : v.y;
    r.body->SetLinearVelocity(v);
  }

  static void RestoreFrozenAxes(BodyRecord& r) {
    bool freezeX = false;
    bool freezeY = false;
    if (!IsFrozenDynamic(r, freezeX, freezeY)) {
      return;
    }
    b2Vec2 p = r.body->GetPosition();
    b2Vec2 v = r.body->GetLinearVelocity();
    if (freezeX) {
      p.x = r.heldPosition.x;
      v.x = 0.0f;
    }
    if (freezeY) {
      p.y = r.heldPosition.y;
      v.y = 0.0f;
    }
    if (!(p == r.body->GetPosition())) {
      r.body->SetTransform(p, r.body->GetAngle());
    }
    r.body->SetLinearVelocity(v);
  }

  void SyncBodiesToTransforms() {
    for (BodyRecord* r : active) {
      if (r->body == nullptr || r->body->GetType() == b2_staticBody) {
        continue;
      }
      RestoreFrozenAxes(*r);
      const b2Vec2 position = r->body->GetPosition();
      const float angle = r->body->GetAngle();
      if (position == r->bodyPosition && angle == r->bodyAngle) {
        continue;
      }
      Vector2 to = FromB2(position);
      float turned = angle * kRadToDeg;
      if (r->posePending) {
        // A parked rider moved on its carrier's old place: it moves as much where it really is.
        to = r->syncedPosition + FromB2(position - r->bodyPosition);
        turned = r->syncedRotation + (angle - r->bodyAngle) * kRadToDeg;
      }
      Transform& t = r->object->transform();
      const float z = t.position().z;
      t.SetPosition({to.x, to.y, z});
      if (angle != r->bodyAngle) {
        t.SetRotation(turned);
      }
      r->bodyPosition = position;
      r->bodyAngle = angle;
      // Keep what the transform reads back, so that only a later move by code counts as one.
      const Pose back = ReadPose(t);
      r->syncedPosition = back.position;
      r->syncedRotation = back.rotation;
      NoteLocal(*r);
      Index(*r, back.position.x);
    }
  }

  // Box2D makes no contacts between bodies that are not dynamic: test kinematic bodies that ask
  // for it against each other, and report a pair when its overlap begins. Each pair of bodies is
  // seen from the side with the smaller id.
  void FindKinematicContacts() {
    kinematicNow.Clear();
    pieces.clear();
    for (BodyRecord* r : active) {
      if (r->body == nullptr || !IsKinematicContactBody(*r)) {
        continue;
      }
      const b2Transform xf = PlaceOf(*r);
      for (ColliderRecord* cr : r->colliders) {
        for (b2Fixture* fixture : cr->fixtures) {
          Piece piece{r, cr, fixture, xf, {}};
          fixture->GetShape()->ComputeAABB(&piece.box, xf, 0);
          pieces.push_back(piece);
        }
      }
    }
    // Sweep along x: only pieces whose boxes overlap in x are paired.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
      return a.box.lowerBound.x < b.box.lowerBound.x;
    });
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      for (std::size_t j = i + 1;
           j < pieces.size() && pieces[j].box.lowerBound.x <= pieces[i].box.upperBound.x; ++j) {
        const bool iFirst = pieces[i].body->id < pieces[j].body->id;
        const Piece& self = iFirst ? pieces[i] : pieces[j];
        const Piece& other = iFirst ? pieces[j] : pieces[i];
        if (self.body == other.body || !b2TestOverlap(self.box, other.box)) {
          continue;
        }
        const std::uint64_t key = PairKey(self.collider->id, other.collider->id);
        if (kinematicNow.Contains(key)) {
          continue;
        }
        b2WorldManifold wm;
        const int points = TouchPoints(*self.fixture, self.xf, *other.fixture, other.xf, wm);
        if (points == 0) {
          continue;
        }
        kinematicNow[key] = 1;
        if (!kinematicPairs.Contains(key)) {
          entries.push_back({self.collider->collider, other.collider->collider, self.collider->id,
                             other.collider->id, MeanPoint(wm, points), FromB2(wm.normal),
                             self.fixture->IsSensor() || other.fixture->IsSensor()});
        }
      }
    }
    kinematicPairs.Swap(kinematicNow);
  }

  // A fixture of a kinematic body that asks for contacts, where it stands and its box there.
  struct Piece {
    BodyRecord* body = nullptr;
    ColliderRecord* collider = nullptr;
    b2Fixture* fixture = nullptr;
    b2Transform xf;
    b2AABB box;
  };
  std::vector<Piece> pieces;

  // --- delivery after the step ---

  bool Registered(std::uint32_t id, const Collider* c) const {
    const auto it = colliders.find(id);
    return c != nullptr && it != colliders.end() && it->second->collider == c;
  }

  void Dispatch() {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // A collider disabled since the step causes no entry; one that is underway reaches both.
      if (!Registered(entries[i].idA, entries[i].a) || !Registered(entries[i].idB, entries[i].b)) {
        continue;
      }
      Deliver(i, true);
      Deliver(i, false);
    }
    entries.clear();
  }

  // Calls every active component of one collider's object; handlers may disable or destroy
  // colliders and objects, so everything is looked up again before each call.
  void Deliver(std::size_t index, bool sideA) {
    for (std::size_t k = 0;; ++k) {
      const Entry& e = entries[index];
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
      collision.rigidbody = owner.AttachedRigidbody(*other);
      collision.tag = other->gameObject().tag();
      collision.point = e.point;
      collision.normal = sideA ? -e.normal : e.normal;
      Guarded(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  engine_.AddSystem(*this);
  engine_.Provide<PhysicsWorld>(this);
}

PhysicsWorld::~PhysicsWorld() {
  // Components outlive the world in a scene torn down later: they keep their settings, no links.
  for (auto& [id, r] : impl_->bodies) {
    if (RigidBody2D* rb = r->rigidbody) {
      rb->velocity_ = LiveVelocity(*rb);
      rb->angularVelocity_ = LiveAngularVelocity(*rb);
      rb->world_ = nullptr;
      rb->record_ = nullptr;
    }
  }
  for (auto& [id, cr] : impl_->colliders) {
    cr->collider->world_ = nullptr;
    cr->collider->record_ = nullptr;
  }
  engine_.RemoveSystem(*this);
  if (engine_.Find<PhysicsWorld>() == this) {
    engine_.Provide<PhysicsWorld>(nullptr);
  }
}

Vector2 PhysicsWorld::gravity() const {
  return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Log::Warning("Ignored non-finite gravity");
    return;
  }
  impl_->world.SetGravity(ToB2(gravity));
}

void PhysicsWorld::SetSimulationWindow(float minX, float maxX) {
  if (!std::isfinite(minX) || !std::isfinite(maxX) || minX > maxX) {
    Log::Warning("Ignored physics window that is empty or not finite");
    return;
  }
  Impl& m = *impl_;
  if (m.hasWindow && (maxX < m.windowMin || minX > m.windowMax)) {
    m.refreshAll = true;
  }
  m.hasWindow = true;
  m.windowMin = minX;
  m.windowMax = maxX;
}

void PhysicsWorld::ClearSimulationWindow() {
  impl_->hasWindow = false;
}

int PhysicsWorld::simulatedBodyCount() const {
  return impl_->world.GetBodyCount();
}

void PhysicsWorld::PhysicsStep(Engine& /*engine*/, float step) {
  Impl& m = *impl_;
  m.ProcessPending();
  m.UpdateWindow();
  m.SyncTransformsToBodies(step);
  m.world.Step(step, kVelocityIterations, kPositionIterations);
  m.SyncBodiesToTransforms();
  m.FindKinematicContacts();
  m.Dispatch();
}

void PhysicsWorld::AddBody(RigidBody2D& body) {
  BodyRecord& r = impl_->NewBodyRecord(body.gameObject());
  r.rigidbody = &body;
  body.record_ = &r;
  impl_->pendingBodies.push_back(&r);
}

void PhysicsWorld::RemoveBody(RigidBody2D& body) {
  if (BodyRecord* r = body.record_) {
    body.record_ = nullptr;
    impl_->DestroyRecord(*r);
  }
}

void PhysicsWorld::BodySettingsChanged(RigidBody2D& body) {
  BodyRecord* r = body.record_;
  if (r == nullptr || r->body == nullptr) {
    return;
  }
  impl_->Unpark(*r);
  if (r->posePending) {
    // Box2D may move the body from now on: it must start from where it really is.
    r->posePending = false;
    r->body->SetTransform(ToB2(r->syncedPosition), r->syncedRotation * kDegToRad);
    r->bodyPosition = r->body->GetPosition();
    r->bodyAngle = r->body->GetAngle();
  }
  b2Body& b = *r->body;
  const b2BodyType type = impl_->TypeOf(*r);
  if (b.GetType() != type) {
    b.SetType(type);
  }
  b.SetGravityScale(body.gravityScale_);
  const bool fixedRotation =
      HasConstraint(body.constraints_, RigidbodyConstraints2D::FreezeRotation);
  if (b.IsFixedRotation() != fixedRotation) {
    b.SetFixedRotation(fixedRotation);
  }
  for (b2Fixture* f = b.GetFixtureList(); f != nullptr; f = f->GetNext()) {
    f->SetFriction(body.friction_);
  }
  for (b2ContactEdge* edge = b.GetContactList(); edge != nullptr; edge = edge->next) {
    edge->contact->ResetFriction();
  }
  impl_->ApplyMass(*r);
  impl_->Wake(*r);
}

void PhysicsWorld::BodyVelocityChanged(RigidBody2D& body) {
  BodyRecord* r = body.record_;
  if (r != nullptr && r->body != nullptr) {
    impl_->Unpark(*r);
    r->body->SetLinearVelocity(ToB2(body.velocity_));
    r->body->SetAngularVelocity(r->body->IsFixedRotation() ? 0.0f
                                                           : body.angularVelocity_ * kDegToRad);
  }
}

Vector2 PhysicsWorld::LiveVelocity(const RigidBody2D& body) const {
  const BodyRecord* r = body.record_;
  return r != nullptr && r->body != nullptr ? FromB2(r->body->GetLinearVelocity()) : body.velocity_;
}

float PhysicsWorld::LiveAngularVelocity(const RigidBody2D& body) const {
  const BodyRecord* r = body.record_;
  return r != nullptr && r->body != nullptr ? r->body->GetAngularVelocity() * kRadToDeg
                                            : body.angularVelocity_;
}

bool PhysicsWorld::IsSimulated(const RigidBody2D& body) const {
  return body.record_ != nullptr && body.record_->body != nullptr;
}

bool PhysicsWorld::IsSleeping(const RigidBody2D& body) const {
  return IsSimulated(body) && !body.record_->body->IsAwake();
}

void PhysicsWorld::AddCollider(Collider& collider) {
  ColliderRecord& record = impl_->NewColliderRecord(collider);
  collider.record_ = &record;
  impl_->MakePending(record);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderRecord* cr = collider.record_;
  if (cr == nullptr) {
    return;
  }
  Impl& m = *impl_;
  collider.record_ = nullptr;
  if (cr->pending) {
    std::erase(m.pendingColliders, cr);
  }
  m.Detach(*cr);
  m.spareColliders.push_back(m.colliders.extract(cr->id));
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
  for (Impl::Entry& e : impl_->entries) {
    if (e.a == &collider) {
      e.a = nullptr;
    }
    if (e.b == &collider) {
      e.b = nullptr;
    }
  }
}

RigidBody2D* PhysicsWorld::AttachedRigidbody(const Collider& collider) const {
  const ColliderRecord* cr = collider.record_;
  return cr != nullptr && cr->attached != nullptr ? cr->attached->rigidbody : nullptr;
}

}  // namespace engine
