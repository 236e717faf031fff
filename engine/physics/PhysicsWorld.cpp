#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <numbers>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"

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
  // Simulation window: the body's last known x, its reach around it, its place in the index.
  float knownX = 0.0f;
  float radius = 0.0f;
  bool indexed = false;
  bool wide = false;
  std::int64_t bucket = 0;
  std::size_t slot = 0;
  std::size_t allSlot = 0;
  std::uint64_t activeStamp = 0;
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

bool IsKinematicContactBody(const BodyRecord& r) {
  return r.rigidbody != nullptr && r.rigidbody->bodyType() == BodyType2D::Kinematic &&
         r.rigidbody->useFullKinematicContacts();
}

// How many points two fixtures touch in (0: apart), by the same manifold test Box2D uses for its
// own contacts; the world manifold's normal points from a to b.
int TouchPoints(b2Fixture& a, b2Fixture& b, b2WorldManifold& out) {
  const b2Transform& xa = a.GetBody()->GetTransform();
  const b2Transform& xb = b.GetBody()->GetTransform();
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

// Contact hooks never let an error out: it becomes a log line naming the object.
template <class Fn>
void Guarded(const Component& c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + c.gameObject().name() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + " of " + c.gameObject().name() + " failed");
  }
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
  }

  PhysicsWorld& owner;
  b2World world;
  std::uint32_t nextId = 1;
  std::unordered_map<std::uint32_t, std::unique_ptr<BodyRecord>> bodies;
  std::unordered_map<std::uint32_t, std::unique_ptr<ColliderRecord>> colliders;
  std::vector<BodyRecord*> pendingBodies;
  std::vector<ColliderRecord*> pendingColliders;
  std::vector<BodyRecord*> all;  // every placed body, for the round of re-reads
  std::vector<BodyRecord*> active;
  std::vector<BodyRecord*> next;
  std::unordered_map<std::int64_t, std::vector<BodyRecord*>> buckets;
  std::vector<BodyRecord*> wide;
  bool hasWindow = false;
  float windowMin = 0.0f;
  float windowMax = 0.0f;
  bool refreshAll = false;
  std::size_t cursor = 0;
  std::uint64_t stamp = 0;
  std::unordered_map<std::uint64_t, int> touching;  // touching fixture pairs per collider pair
  std::unordered_set<std::uint64_t> kinematicPairs;
  std::unordered_set<std::uint64_t> kinematicNow;
  std::vector<Entry> entries;
  std::vector<ColliderShape> shapes;
  std::vector<Collider*> found;
  std::vector<ColliderRecord*> rehome;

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
      e.point = MeanPoint(wm, contact->GetManifold()->pointCount);
      e.normal = FromB2(wm.normal);
    }
    entries.push_back(e);
  }

  void EndContact(b2Contact* contact) override {
    const auto it = touching.find(
        PairKey(RecordOf(contact->GetFixtureA())->id, RecordOf(contact->GetFixtureB())->id));
    if (it != touching.end() && --it->second <= 0) {
      touching.erase(it);
    }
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
    const Pose p = ReadPose(r.object->transform());
    if (!p.finite) {
      LogBadPose(r);
    }
    r.placed = true;
    r.syncedPosition = p.finite ? p.position : Vector2{};
    r.syncedRotation = p.finite ? p.rotation : 0.0f;
    r.allSlot = all.size();
    all.push_back(&r);
    Index(r, r.syncedPosition.x);
  }

  void Unplace(BodyRecord& r) {
    if (!r.placed) {
      return;
    }
    Unindex(r);
    all[r.allSlot] = all.back();
    all[r.allSlot]->allSlot = r.allSlot;
    all.pop_back();
    r.placed = false;
  }

  BodyRecord& NewBodyRecord(GameObject& object) {
    auto record = std::make_unique<BodyRecord>();
    record->id = nextId++;
    record->object = &object;
    BodyRecord& ref = *record;
    bodies.emplace(ref.id, std::move(record));
    return ref;
  }

  void MakePending(ColliderRecord& cr) {
    if (!cr.pending) {
      cr.pending = true;
      pendingColliders.push_back(&cr);
    }
  }

  // Puts the collider on its nearest body, or on a fixed body of its own.
  void Attach(ColliderRecord& cr) {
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
    DestroyBody(r);
    for (ColliderRecord* cr : r.colliders) {
      cr->attached = nullptr;
      MakePending(*cr);
    }
    r.colliders.clear();
    Unplace(r);
    std::erase(active, &r);
    std::erase(pendingBodies, &r);
    bodies.erase(r.id);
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
    r.body = world.CreateBody(&def);
    r.syncedPosition = p.position;
    r.syncedRotation = p.rotation;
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
  static void Wake(BodyRecord& r) {
    r.body->SetAwake(true);
    for (b2ContactEdge* edge = r.body->GetContactList(); edge != nullptr; edge = edge->next) {
      edge->other->SetAwake(true);
    }
  }

  // --- the simulation window ---

  void Index(BodyRecord& r, float x) {
    const bool isWide = r.radius > kBucketWidth;
    const std::int64_t key = isWide ? 0 : BucketOf(x);
    r.knownX = x;
    if (r.indexed && r.wide == isWide && (isWide || r.bucket == key)) {
      return;
    }
    Unindex(r);
    std::vector<BodyRecord*>& list = isWide ? wide : buckets[key];
    r.slot = list.size();
    list.push_back(&r);
    r.wide = isWide;
    r.bucket = key;
    r.indexed = true;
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
    if (!r.wide && list.empty()) {
      buckets.erase(bucket);
    }
    r.indexed = false;
  }

  void Refresh(BodyRecord& r) {
    const float x = r.object->transform().position().x;
    if (std::isfinite(x)) {
      Index(r, x);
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
      BodyRecord* r = all[cursor++];
      if (r->body == nullptr) {
        Refresh(*r);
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
      for (BodyRecord* r : all) {
        Take(r);
      }
    } else {
      if (refreshAll) {
        refreshAll = false;
        for (BodyRecord* r : all) {
          if (r->body == nullptr) {
            Refresh(*r);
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

  void SyncTransformsToBodies() {
    rehome.clear();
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
        r->body->SetTransform(ToB2(p.position), p.rotation * kDegToRad);
        r->bodyPosition = r->body->GetPosition();
        r->bodyAngle = r->body->GetAngle();
        Wake(*r);
        Index(*r, p.position.x);
      }
      CheckColliders(*r);
      HoldFrozenAxes(*r);
    }
    for (ColliderRecord* cr : rehome) {
      Detach(*cr);
      Attach(*cr);
    }
  }

  // Rebuilds colliders whose geometry changed; notes those that now belong to another body.
  void CheckColliders(BodyRecord& r) {
    bool changed = false;
    for (ColliderRecord* cr : r.colliders) {
      const Collider& c = *cr->collider;
      // A fixed shape belongs to no body; any other collider to the nearest one.
      const bool checkHome = r.owner != nullptr || &c.gameObject() != r.object;
      if (checkHome && NearestBody(c) != (r.owner != nullptr ? nullptr : &r)) {
        rehome.push_back(cr);
        continue;
      }
      if (c.shapeVersion_ != cr->shapeVersion || c.isTrigger_ != cr->trigger ||
          FrameOf(r, c) != cr->frame) {
        BuildFixtures(r, *cr);
        changed = true;
      }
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
      Transform& t = r->object->transform();
      const float z = t.position().z;
      t.SetPosition({position.x, position.y, z});
      if (angle != r->bodyAngle) {
        t.SetRotation(angle * kRadToDeg);
      }
      r->bodyPosition = position;
      r->bodyAngle = angle;
      // Keep what the transform reads back, so that only a later move by code counts as one.
      const Pose back = ReadPose(t);
      r->syncedPosition = back.position;
      r->syncedRotation = back.rotation;
      Index(*r, back.position.x);
    }
  }

  // Box2D makes no contacts between bodies that are not dynamic: test kinematic bodies that ask
  // for it against each other, and report a pair when its overlap begins.
  void FindKinematicContacts() {
    kinematicNow.clear();
    for (BodyRecord* r : active) {
      if (r->body == nullptr || !IsKinematicContactBody(*r)) {
        continue;
      }
      for (ColliderRecord* cr : r->colliders) {
        for (b2Fixture* fixture : cr->fixtures) {
          OverlapQuery query{*this, *r, *cr, *fixture};
          world.QueryAABB(&query, fixture->GetAABB(0));
        }
      }
    }
    kinematicPairs.swap(kinematicNow);
  }

  struct OverlapQuery : b2QueryCallback {
    OverlapQuery(Impl& implRef, BodyRecord& bodyRef, ColliderRecord& colliderRef, b2Fixture& mine)
        : impl(implRef), self(bodyRef), selfCollider(colliderRef), fixture(mine) {}
    Impl& impl;
    BodyRecord& self;
    ColliderRecord& selfCollider;
    b2Fixture& fixture;

    bool ReportFixture(b2Fixture* other) override {
      ColliderRecord* oc = RecordOf(other);
      BodyRecord* ob = oc->attached;
      // Each pair of bodies is tested from the side with the smaller id.
      if (ob == nullptr || ob->id <= self.id || !IsKinematicContactBody(*ob)) {
        return true;
      }
      const std::uint64_t key = PairKey(selfCollider.id, oc->id);
      if (impl.kinematicNow.contains(key)) {
        return true;
      }
      b2WorldManifold wm;
      const int points = TouchPoints(fixture, *other, wm);
      if (points == 0) {
        return true;
      }
      impl.kinematicNow.insert(key);
      if (!impl.kinematicPairs.contains(key)) {
        impl.entries.push_back({selfCollider.collider, oc->collider, selfCollider.id, oc->id,
                                MeanPoint(wm, points), FromB2(wm.normal),
                                fixture.IsSensor() || other->IsSensor()});
      }
      return true;
    }
  };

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
  m.SyncTransformsToBodies();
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
  Impl::Wake(*r);
}

void PhysicsWorld::BodyVelocityChanged(RigidBody2D& body) {
  BodyRecord* r = body.record_;
  if (r != nullptr && r->body != nullptr) {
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

void PhysicsWorld::AddCollider(Collider& collider) {
  auto record = std::make_unique<ColliderRecord>();
  record->id = impl_->nextId++;
  record->collider = &collider;
  collider.record_ = record.get();
  impl_->MakePending(*record);
  impl_->colliders.emplace(record->id, std::move(record));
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
  m.colliders.erase(cr->id);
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
