/*
 * Keeps a record for each body and collider and mirrors them into Box2D bodies and fixtures. New
 * arrivals only join pending lists; ProcessPending places the bodies first, then attaches each
 * collider to the nearest body at or above it, or to a fixed body of its own. A record can exist
 * without a Box2D body: CreateBody and DestroyBody switch that, while extents and the window's
 * radius are kept up either way. CheckColliders notices changed geometry and parents, and Rehome
 * moves colliders afterwards. Records sit behind unique_ptr, so pointers between them survive list
 * growth and slot swaps.
 */
#include "engine/physics/BodyRecords.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWindow.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {

namespace {

// Pieces thinner than this cannot take part in contacts.
constexpr float kMinHalfSize = b2_linearSlop;

// A record that left, kept for the next one (with its lists' room), or a new one: pooled objects
// come and go all the time.
template <class Record>
std::unique_ptr<Record> Reuse(std::vector<std::unique_ptr<Record>>& spare) {
  if (spare.empty()) {
    return std::make_unique<Record>();
  }
  std::unique_ptr<Record> record = std::move(spare.back());
  spare.pop_back();
  return record;
}

}  // namespace

void NoteLocal(BodyRecord& r) {
  const Transform& t = r.object->transform();
  r.syncedParent = t.parent();
  r.syncedLocal = t.localPosition();
  r.syncedLocalRotation = t.localRotation();
}

// Reads the world pose in the plane, with the rotation in degrees. finite covers x, y and the
// rotation but not z, which physics does not use. Callers must check it before giving the pose to
// Box2D.
Pose ReadPose(const Transform& t) {
  const Vector3 p = t.position();
  const float r = t.rotation();
  return {{p.x, p.y}, r, std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r)};
}

// The box around the body's fixtures, or a single point at its position when it has none. Child 0
// is enough because BuildFixtures makes only polygons and circles, which have one child each.
b2AABB BoxOf(const b2Body& body) {
  const b2Fixture* f = body.GetFixtureList();
  if (f == nullptr) {
    return {body.GetPosition(), body.GetPosition()};
  }
  b2AABB box = f->GetAABB(0);
  for (f = f->GetNext(); f != nullptr; f = f->GetNext()) {
    box.Combine(f->GetAABB(0));
  }
  return box;
}

void Wake(BodyRecord& r) {
  r.body->SetAwake(true);
  WakeTouching(r);
}

// Wakes the bodies that share a contact with this one. Box2D creates contacts when bounding boxes
// overlap, so near neighbours wake too. With carrying given, bodies whose carrier is that record
// are left as they are.
void WakeTouching(BodyRecord& r, const BodyRecord* carrying) {
  for (b2ContactEdge* edge = r.body->GetContactList(); edge != nullptr; edge = edge->next) {
    if (carrying == nullptr || RecordOf(edge->other)->carrier != carrying) {
      edge->other->SetAwake(true);
    }
  }
}

BodyRecords::BodyRecords(PhysicsWorld& owner, b2World& world, PhysicsWindow& window)
    : owner_(owner), world_(world), window_(window) {}

// Components can outlive the records, so their pointers are cleared. Rigid bodies first take over
// their last velocities, with the angular one converted from radians to degrees.
BodyRecords::~BodyRecords() {
  for (const auto& r : bodies_) {
    if (RigidBody2D* rb = r->rigidbody) {
      if (r->body != nullptr) {
        rb->velocity_ = FromB2(r->body->GetLinearVelocity());
        rb->angularVelocity_ = r->body->GetAngularVelocity() * kRadToDeg;
      }
      rb->world_ = nullptr;
      rb->record_ = nullptr;
    }
  }
  for (const auto& cr : colliders_) {
    cr->collider->world_ = nullptr;
    cr->collider->record_ = nullptr;
  }
}

// --- records ---

BodyRecord& BodyRecords::NewBody(GameObject& object) {
  BodyRecord& r = *bodies_.emplace_back(Reuse(spareBodies_));
  // The list is taken out before the record is reset and put back after, because assigning a fresh
  // record would throw away its allocated room. The reset clears everything else a previous user
  // left behind.
  std::vector<ColliderRecord*> colliders = std::move(r.colliders);
  colliders.clear();
  r = BodyRecord{};
  r.colliders = std::move(colliders);
  r.colliders.reserve(2);  // a character: its capsule and its trigger
  r.id = nextId_++;
  r.object = &object;
  r.slot = bodies_.size() - 1;
  return r;
}

// Removes in constant time by swapping with the last record. With five bodies, freeing slot 1
// moves the record from slot 4 there and sets its slot to 1. The freed record goes to the spares,
// so no pointer to it may be kept.
void BodyRecords::FreeBody(BodyRecord& r) {
  const std::size_t slot = r.slot;
  std::swap(bodies_[slot], bodies_.back());
  bodies_[slot]->slot = slot;
  spareBodies_.push_back(std::move(bodies_.back()));
  bodies_.pop_back();
}

// The body only waits here. Until ProcessPending places it, NearestBody passes over it.
void BodyRecords::AddBody(RigidBody2D& body) {
  BodyRecord& r = NewBody(body.gameObject());
  r.rigidbody = &body;
  body.record_ = &r;
  pendingBodies_.push_back(&r);
}

void BodyRecords::AddCollider(Collider& collider) {
  ColliderRecord& cr = *colliders_.emplace_back(Reuse(spareColliders_));
  std::vector<b2Fixture*> fixtures = std::move(cr.fixtures);
  fixtures.clear();
  cr = ColliderRecord{};
  cr.fixtures = std::move(fixtures);
  cr.fixtures.reserve(3);  // a capsule is three pieces
  cr.id = nextId_++;
  cr.collider = &collider;
  cr.slot = colliders_.size() - 1;
  collider.record_ = &cr;
  MakePending(cr);
}

// Removes a body; its remaining colliders look for a body again before the next step.
void BodyRecords::RemoveBody(BodyRecord& r) {
  // Runs while the collider list is still full, because DestroyBody also clears those colliders'
  // fixture lists, whose pointers die with the Box2D body.
  DestroyBody(r);
  for (ColliderRecord* cr : r.colliders) {
    cr->attached = nullptr;
    MakePending(*cr);
  }
  r.colliders.clear();
  if (r.placed) {
    window_.Remove(r);
  }
  if (r.rigidbody != nullptr) {
    r.rigidbody->record_ = nullptr;
  }
  // A body removed before it was ever placed is still waiting; left in the list, its recycled
  // record would be placed later.
  std::erase(pendingBodies_, &r);
  FreeBody(r);
}

void BodyRecords::RemoveCollider(ColliderRecord& cr) {
  cr.collider->record_ = nullptr;
  if (cr.pending) {
    std::erase(pendingColliders_, &cr);
  }
  // Detaching also removes the fixed body if this collider owned one.
  Detach(cr);
  const std::size_t slot = cr.slot;
  std::swap(colliders_[slot], colliders_.back());
  colliders_[slot]->slot = slot;
  spareColliders_.push_back(std::move(colliders_.back()));
  colliders_.pop_back();
}

// Gives the record its pose and enters it in the window; the Box2D body comes later, from
// CreateBody. A pose that is not finite is stored as the origin without rotation, so FrameOf and
// the window get usable numbers.
void BodyRecords::Place(BodyRecord& r) {
  const Pose p = ReadPose(r.object->transform());
  if (!p.finite) {
    LogBadPose(r);
  }
  r.placed = true;
  r.syncedPosition = p.finite ? p.position : Vector2{};
  r.syncedRotation = p.finite ? p.rotation : 0.0f;
  r.x = r.syncedPosition.x;
  window_.Add(r);
}

void BodyRecords::MakePending(ColliderRecord& cr) {
  if (!cr.pending) {
    cr.pending = true;
    pendingColliders_.push_back(&cr);
  }
}

// Bodies come before colliders because NearestBody sees only placed ones. Suppose an attached
// collider sits below two new nested bodies: placing the outer one detaches it and makes it
// pending, the inner one then skips it as pending, and Attach finally finds the inner body as the
// nearest.
void BodyRecords::ProcessPending() {
  for (std::size_t i = 0; i < pendingBodies_.size(); ++i) {
    BodyRecord& r = *pendingBodies_[i];
    Place(r);
    // Colliders below a new body that sit on an outer body or on their own move to it.
    found_.clear();
    r.object->GetComponentsInChildren<Collider>(found_);
    for (Collider* c : found_) {
      ColliderRecord* cr = c->record_;
      if (c->world_ == &owner_ && cr != nullptr && !cr->pending && cr->attached != &r &&
          NearestBody(*c) == &r) {
        Detach(*cr);
        MakePending(*cr);
      }
    }
  }
  pendingBodies_.clear();
  for (std::size_t i = 0; i < pendingColliders_.size(); ++i) {
    ColliderRecord& cr = *pendingColliders_[i];
    cr.pending = false;
    Attach(cr);
  }
  pendingColliders_.clear();
}

void BodyRecords::LogBadPose(BodyRecord& r) {
  if (!r.badPoseLogged) {
    r.badPoseLogged = true;
    Log::Error("Physics body has a non-finite position: " + r.object->name());
  }
}

// Walks from the collider's own object up through its parents and returns the first placed body of
// this world. A fixed body is never returned, since only RigidBody2D components are considered.
BodyRecord* BodyRecords::NearestBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* rb = dynamic_cast<RigidBody2D*>(component.get());
      if (rb != nullptr && rb->world_ == &owner_ && rb->record_ != nullptr && rb->record_->placed) {
        return rb->record_;
      }
    }
  }
  return nullptr;
}

// Finds the Box2D-backed body that a component of this object stands for, leaving out the rider
// itself. A collider counts only through the fixed body it owns; one attached to a rigid body is
// represented by that RigidBody2D instead.
BodyRecord* BodyRecords::BodyOn(const GameObject& object, const BodyRecord& rider) const {
  for (const auto& component : object.components()) {
    BodyRecord* found = nullptr;
    if (const auto* rb = dynamic_cast<const RigidBody2D*>(component.get())) {
      found = rb->world_ == &owner_ ? rb->record_ : nullptr;
    } else if (const auto* c = dynamic_cast<const Collider*>(component.get())) {
      const ColliderRecord* cr = c->world_ == &owner_ ? c->record_ : nullptr;
      found = cr != nullptr && cr->attached != nullptr && cr->attached->owner == c ? cr->attached
                                                                                   : nullptr;
    }
    if (found != nullptr && found->body != nullptr && found != &rider) {
      return found;
    }
  }
  return nullptr;
}

// Puts the collider on its nearest body, or on a fixed body of its own.
void BodyRecords::Attach(ColliderRecord& cr) {
  BodyRecord* target = NearestBody(*cr.collider);
  if (target == nullptr) {
    target = &NewBody(cr.collider->gameObject());
    target->owner = cr.collider;
    Place(*target);
  }
  // attached is set before the fixtures are built, because DestroyFixtures finds the Box2D body
  // through it.
  cr.attached = target;
  target->colliders.push_back(&cr);
  BuildFixtures(*target, cr);
  ShapesChanged(*target);
}

void BodyRecords::Detach(ColliderRecord& cr) {
  BodyRecord* r = cr.attached;
  if (r == nullptr) {
    return;
  }
  DestroyFixtures(cr);
  std::erase(r->colliders, &cr);
  cr.attached = nullptr;
  // A fixed body exists only for its collider and goes with it. The collider has already left the
  // list, so RemoveBody does not make it pending again. RemoveBody recycles the record, so r must
  // not be used after this.
  if (r->owner == cr.collider) {
    RemoveBody(*r);
  } else {
    ShapesChanged(*r);
  }
}

void BodyRecords::CheckColliders(BodyRecord& r) {
  bool changed = false;
  for (ColliderRecord* cr : r.colliders) {
    const Collider& c = *cr->collider;
    const Transform& t = c.transform();
    // A fixed shape belongs to no body; any other collider to the nearest one, looked for again
    // when its chain of parents may have changed.
    const bool checkHome =
        (r.owner != nullptr || &c.gameObject() != r.object) && cr->homeShape != t.shapeVersion();
    if (checkHome && NearestBody(c) != (r.owner != nullptr ? nullptr : &r)) {
      // Only noted here: detaching would erase from the very list this loop walks. Rehome does the
      // move later.
      rehome_.push_back(cr);
      continue;
    }
    // Rebuilds when the shape, the trigger flag or the placement relative to the body differs from
    // what the fixtures were built with. The frame comparison also catches a child that moved
    // under its body.
    if (c.shapeVersion_ != cr->shapeVersion || c.isTrigger_ != cr->trigger ||
        FrameOf(r, c) != cr->frame) {
      BuildFixtures(r, *cr);
      changed = true;
    }
    // The world placement was read just now (FrameOf): a new parent from here on shows in the
    // shape version.
    cr->homeShape = t.shapeVersion();
  }
  if (changed) {
    ShapesChanged(r);
  }
}

void BodyRecords::Rehome() {
  for (ColliderRecord* cr : rehome_) {
    Detach(*cr);
    Attach(*cr);
  }
  rehome_.clear();
}

// --- Box2D bodies and fixtures ---

b2BodyType BodyRecords::TypeOf(const BodyRecord& r) {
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

void BodyRecords::CreateBody(BodyRecord& r) {
  const Pose p = ReadPose(r.object->transform());
  if (!p.finite) {
    LogBadPose(r);
    // The record stays without a Box2D body, so code that uses r.body has to allow for null.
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
  // Lets code that holds only the Box2D body, such as the other side of a contact, get back to
  // this record.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&r);
  r.body = world_.CreateBody(&def);
  // Has to be set before the fixtures are built, since FrameOf places child colliders relative to
  // the synced pose.
  r.syncedPosition = p.position;
  r.syncedRotation = p.rotation;
  NoteLocal(r);
  r.bodyPosition = r.body->GetPosition();
  r.bodyAngle = r.body->GetAngle();
  window_.Move(r, p.position.x);
  for (ColliderRecord* cr : r.colliders) {
    BuildFixtures(r, *cr);
  }
  ShapesChanged(r);
}

void BodyRecords::DestroyBody(BodyRecord& r) {
  if (r.body == nullptr) {
    return;
  }
  // The velocities go back to the component before the body disappears, and CreateBody starts the
  // next one with them.
  if (RigidBody2D* rb = r.rigidbody) {
    rb->velocity_ = FromB2(r.body->GetLinearVelocity());
    rb->angularVelocity_ = r.body->GetAngularVelocity() * kRadToDeg;
  }
  world_.DestroyBody(r.body);
  r.body = nullptr;
  for (ColliderRecord* cr : r.colliders) {
    // Box2D destroys a body's fixtures along with it, so these pointers are dropped and not
    // destroyed a second time.
    cr->fixtures.clear();
  }
}

ColliderFrame BodyRecords::FrameOf(const BodyRecord& r, const Collider& c) const {
  const Transform& t = c.transform();
  const Vector3 scale = t.lossyScale();
  ColliderFrame frame;
  frame.scale = {scale.x, scale.y};
  // A collider on the body's own object needs only the scale. For a child the world offset is
  // turned back into the body's axes: with the body at (10, 0) rotated by 90 degrees and the child
  // at (10, 2), the offset (0, 2) becomes (2, 0).
  if (&c.gameObject() != r.object) {
    const Vector3 w = t.position();
    const Vector2 d{w.x - r.syncedPosition.x, w.y - r.syncedPosition.y};
    frame.position = RotateVector(d, -r.syncedRotation * kDegToRad);
    frame.rotation = (t.rotation() - r.syncedRotation) * kDegToRad;
  }
  return frame;
}

// Rebuilds the collider's pieces from its current geometry; fixtures only while simulated.
void BodyRecords::BuildFixtures(BodyRecord& r, ColliderRecord& cr) {
  DestroyFixtures(cr);
  Collider& c = *cr.collider;
  cr.frame = FrameOf(r, c);
  cr.shapeVersion = c.shapeVersion_;
  cr.trigger = c.isTrigger_;
  shapes_.clear();
  c.AppendShapes(cr.frame, shapes_);
  cr.extent = 0.0f;
  bool hasArea = false;
  for (const ColliderShape& s : shapes_) {
    // A box needs both half sizes above the limit, a circle its radius. A NaN size fails these
    // comparisons as well and is skipped.
    const bool usable = s.kind == ColliderShape::Kind::Box
                            ? s.halfSize.x >= kMinHalfSize && s.halfSize.y >= kMinHalfSize
                            : s.radius >= kMinHalfSize;
    if (!usable) {
      continue;
    }
    hasArea = true;
    // How far the piece can reach from the body's origin. A box with half sizes (3, 4) centred at
    // (6, 8) gives 10 + 5 plus Box2D's polygon skin. This is computed without a Box2D body too,
    // because the window needs the radius either way.
    const float reach =
        s.kind == ColliderShape::Kind::Box ? s.halfSize.Magnitude() + b2_polygonRadius : s.radius;
    cr.extent = std::max(cr.extent, s.center.Magnitude() + reach);
    if (r.body == nullptr) {
      continue;
    }
    b2FixtureDef def;
    def.friction = r.rigidbody != nullptr ? r.rigidbody->friction_ : RigidBody2D::DEFAULT_FRICTION;
    def.restitution = 0.0f;
    // Density 1 makes a piece's mass equal to its area, which weights the pieces against each
    // other; ApplyMass then scales the total.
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
    // CreateFixture clones the shape, so the local polygon and circle may go out of scope.
    cr.fixtures.push_back(r.body->CreateFixture(&def));
  }
  if (!hasArea && !cr.noAreaLogged) {
    cr.noAreaLogged = true;
    Log::Warning("Collider has no area and cannot touch anything: " + c.gameObject().name());
  }
}

void BodyRecords::DestroyFixtures(ColliderRecord& cr) {
  if (cr.attached != nullptr && cr.attached->body != nullptr) {
    for (b2Fixture* f : cr.fixtures) {
      cr.attached->body->DestroyFixture(f);
    }
  }
  cr.fixtures.clear();
}

// After the colliders of a body changed: mass, reach and a wake-up for what touches it.
void BodyRecords::ShapesChanged(BodyRecord& r) {
  // The largest extent wins, and a body without colliders gets radius 0.
  float radius = 0.0f;
  for (const ColliderRecord* cr : r.colliders) {
    radius = std::max(radius, cr->extent);
  }
  window_.SetRadius(r, radius);
  if (r.body != nullptr) {
    ApplyMass(r);
    Wake(r);
  }
}

// Gives a dynamic body the mass its component asks for while keeping the balance of its shapes.
// TypeOf makes only records with a rigid body dynamic, so rigidbody is not null past the check.
void BodyRecords::ApplyMass(BodyRecord& r) {
  if (r.body == nullptr || r.body->GetType() != b2_dynamicBody) {
    return;
  }
  r.body->ResetMassData();
  b2MassData md;
  r.body->GetMassData(&md);
  const float mass = r.rigidbody->mass_;
  const float centerSq = b2Dot(md.center, md.center);
  // Box2D reports inertia about the body's origin, so the share due to the centre's offset is
  // removed before scaling and added back with the new mass. A 2 by 1 box centred at (1, 0) has
  // mass 2 and inertia 2.83, of which 0.83 is central; at mass 10 that becomes 4.17 + 10 = 14.17.
  float centralInertia = md.I - md.mass * centerSq;
  // Avoids dividing by zero when no piece adds mass, as with triggers only.
  if (md.mass > 0.0f) {
    centralInertia *= mass / md.mass;
  }
  md.I = centralInertia + mass * centerSq;
  md.mass = mass;
  r.body->SetMassData(&md);
}

}  // namespace engine::detail
