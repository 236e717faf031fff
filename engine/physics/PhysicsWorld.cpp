#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <vector>

#include <box2d/box2d.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyRecords.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/PhysicsWindow.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

using detail::BodyRecord;
using detail::FromB2;
using detail::kDegToRad;
using detail::kRadToDeg;
using detail::ToB2;

// Box2D solver settings for the fixed step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Sized for a busy screen, so that steady play does not grow the lists a step at a time.
constexpr std::size_t kInitialBodies = 64;

b2AABB Grown(b2AABB box, float by) {
  box.lowerBound -= b2Vec2(by, by);
  box.upperBound += b2Vec2(by, by);
  return box;
}

// Puts the body where its transform is, waking nothing.
void PlaceBody(BodyRecord& r) {
  r.body->SetTransform(ToB2(r.syncedPosition), r.syncedRotation * kDegToRad);
  r.bodyPosition = r.body->GetPosition();
  r.bodyAngle = r.body->GetAngle();
}

bool IsFrozenDynamic(const BodyRecord& r, bool& freezeX, bool& freezeY) {
  if (r.rigidbody == nullptr || r.body->GetType() != b2_dynamicBody) {
    return false;
  }
  const RigidbodyConstraints2D set = r.rigidbody->constraints();
  freezeX = HasConstraint(set, RigidbodyConstraints2D::FreezePositionX);
  freezeY = HasConstraint(set, RigidbodyConstraints2D::FreezePositionY);
  return freezeX || freezeY;
}

void HoldFrozenAxes(BodyRecord& r) {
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

void RestoreFrozenAxes(BodyRecord& r) {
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

}  // namespace

// The parts of the step: the records and their Box2D bodies (BodyRecords), which of them take
// part (PhysicsWindow) and the contacts (ContactQueue). Here: the poses copied between transforms
// and bodies, and what a move by code wakes.
struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner)
      : world(b2Vec2(0.0f, -9.81f)), records(owner, world, window), contacts(owner) {
    world.SetContactListener(&contacts);
    for (std::vector<BodyRecord*>* list : {&moved, &carried, &sleepers}) {
      list->reserve(kInitialBodies);
    }
  }

  b2World world;
  detail::PhysicsWindow window;
  detail::BodyRecords records;
  detail::ContactQueue contacts;
  // Bodies whose transform was moved by code since the last sync, and of those the dynamic ones
  // that their parent's body carried.
  std::vector<BodyRecord*> moved;
  std::vector<BodyRecord*> carried;
  std::vector<BodyRecord*> sleepers;  // dynamic bodies asleep once the moved ones are placed

  void UpdateWindow() {
    window.Update();
    for (BodyRecord* r : window.leaving()) {
      records.DestroyBody(*r);
    }
    for (BodyRecord* r : window.entering()) {
      records.CreateBody(*r);
    }
  }

  // Copies the transforms moved by code to their bodies. All are placed first; then what they
  // now meet is woken.
  void SyncTransformsToBodies() {
    moved.clear();
    carried.clear();
    const std::vector<BodyRecord*>& active = window.active();
    for (BodyRecord* r : active) {
      r->carrier = nullptr;
    }
    for (BodyRecord* r : active) {
      if (r->body == nullptr) {
        continue;
      }
      const detail::Pose p = detail::ReadPose(r->object->transform());
      if (!p.finite) {
        records.LogBadPose(*r);
        continue;
      }
      if (p.position != r->syncedPosition || p.rotation != r->syncedRotation) {
        if (r->body->GetType() == b2_dynamicBody) {
          r->carrier = CarrierOf(*r);
        }
        r->syncedPosition = p.position;
        r->syncedRotation = p.rotation;
        PlaceBody(*r);
        (r->carrier != nullptr ? carried : moved).push_back(r);
        window.Move(*r, p.position.x);
      }
      detail::NoteLocal(*r);
      records.CheckColliders(*r);
    }
    sleepers.clear();
    if (!moved.empty()) {
      for (BodyRecord* r : active) {
        if (r->body != nullptr && r->body->GetType() == b2_dynamicBody && !r->body->IsAwake()) {
          sleepers.push_back(r);
        }
      }
    }
    for (BodyRecord* r : moved) {
      WakeMoved(*r);
    }
    // A rider moved with its carrier keeps its contacts and its rest: it was placed without
    // waking, so that a character standing on a moving roof sleeps as on a still one, unless it
    // now meets something else.
    for (BodyRecord* r : carried) {
      if (!r->body->IsAwake() && MeetsOtherThanCarrier(*r)) {
        detail::Wake(*r);
      }
    }
    records.Rehome();
    // Where every body starts the step is known now.
    for (BodyRecord* r : active) {
      if (r->body != nullptr) {
        HoldFrozenAxes(*r);
      }
    }
  }

  // The body of the dynamic body's parent, when the transform has kept both since the last sync:
  // whatever moved the body then moved that one too.
  BodyRecord* CarrierOf(const BodyRecord& r) const {
    const Transform& t = r.object->transform();
    const Transform* parent = t.parent();
    if (parent == nullptr || parent != r.syncedParent || t.localPosition() != r.syncedLocal ||
        t.localRotation() != r.syncedLocalRotation) {
      return nullptr;
    }
    return records.BodyOn(parent->gameObject(), r);
  }

  // After a move by code. What touches the body always wakes, except the riders it carries. A
  // kinematic body without velocity wakes itself only when a sleeping dynamic body is near
  // enough to meet it (a contact between two sleeping bodies is never updated); otherwise, awake,
  // it would cost an island of its own in every step and wake the riders it carries.
  void WakeMoved(BodyRecord& r) {
    const b2Body& b = *r.body;
    const bool still = b.GetType() == b2_kinematicBody && b.GetLinearVelocity() == b2Vec2_zero &&
                       b.GetAngularVelocity() == 0.0f;
    if (!still || NearSleeper(r)) {
      r.body->SetAwake(true);
    }
    detail::WakeTouching(r, &r);
  }

  // Whether a sleeping dynamic body, other than a rider the body carries, comes as close to one
  // of its fixtures as the broad phase's enlarged boxes may reach.
  bool NearSleeper(const BodyRecord& r) const {
    constexpr float kReach = 10.0f * b2_aabbExtension;
    for (const BodyRecord* other : sleepers) {
      if (other->carrier == &r) {
        continue;
      }
      const b2AABB there = detail::BoxOf(*other->body);
      for (const b2Fixture* f = r.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (b2TestOverlap(Grown(f->GetAABB(0), kReach), there)) {
          return true;
        }
      }
    }
    return false;
  }

  // Whether the body comes within reach of a contact with another body than its carrier (the
  // bodies in the step are few: a plain scan).
  bool MeetsOtherThanCarrier(const BodyRecord& r) const {
    if (r.body->GetFixtureList() == nullptr) {
      return false;
    }
    const b2AABB box = Grown(detail::BoxOf(*r.body), b2_linearSlop);
    for (const BodyRecord* other : window.active()) {
      if (other != &r && other != r.carrier && other->body != nullptr &&
          b2TestOverlap(box, detail::BoxOf(*other->body))) {
        return true;
      }
    }
    return false;
  }

  // The bodies that move, where this step left them, so that frames between steps draw them
  // on their way.
  void TrackPoses(StepPoses& poses) const {
    for (const BodyRecord* r : window.active()) {
      if (r->body != nullptr && r->body->GetType() != b2_staticBody) {
        poses.Track(r->object->transform());
      }
    }
  }

  void SyncBodiesToTransforms() {
    for (BodyRecord* r : window.active()) {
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
      t.SetPosition({position.x, position.y, t.position().z});
      if (angle != r->bodyAngle) {
        t.SetRotation(angle * kRadToDeg);
      }
      r->bodyPosition = position;
      r->bodyAngle = angle;
      // Keep what the transform reads back, so that only a later move by code counts as one.
      const detail::Pose back = detail::ReadPose(t);
      r->syncedPosition = back.position;
      r->syncedRotation = back.rotation;
      detail::NoteLocal(*r);
      window.Move(*r, back.position.x);
    }
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  engine_.AddSystem(*this);
  engine_.Provide<PhysicsWorld>(this);
}

PhysicsWorld::~PhysicsWorld() {
  impl_.reset();  // the records let go of the components first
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
  impl_->window.Set(minX, maxX);
}

void PhysicsWorld::ClearSimulationWindow() {
  impl_->window.Clear();
}

int PhysicsWorld::simulatedBodyCount() const {
  return impl_->world.GetBodyCount();
}

void PhysicsWorld::PhysicsStep(Engine& engine, float step) {
  Impl& m = *impl_;
  m.records.ProcessPending();
  m.UpdateWindow();
  m.SyncTransformsToBodies();
  m.world.Step(step, kVelocityIterations, kPositionIterations);
  m.SyncBodiesToTransforms();
  if (RenderSystem* render = engine.Find<RenderSystem>()) {
    m.TrackPoses(render->stepPoses());
  }
  m.contacts.FindKinematicContacts(m.window.active());
  m.contacts.Dispatch();
}

void PhysicsWorld::AddBody(RigidBody2D& body) {
  impl_->records.AddBody(body);
}

void PhysicsWorld::RemoveBody(RigidBody2D& body) {
  if (BodyRecord* r = body.record_) {
    if (RenderSystem* render = engine_.Find<RenderSystem>()) {
      render->stepPoses().Forget(body.transform());
    }
    impl_->records.RemoveBody(*r);
  }
}

void PhysicsWorld::BodySettingsChanged(RigidBody2D& body) {
  BodyRecord* r = body.record_;
  if (r == nullptr || r->body == nullptr) {
    return;
  }
  b2Body& b = *r->body;
  const b2BodyType type = detail::BodyRecords::TypeOf(*r);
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
  detail::BodyRecords::ApplyMass(*r);
  detail::Wake(*r);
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

bool PhysicsWorld::IsSleeping(const RigidBody2D& body) const {
  return IsSimulated(body) && !body.record_->body->IsAwake();
}

void PhysicsWorld::AddCollider(Collider& collider) {
  impl_->records.AddCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (detail::ColliderRecord* cr = collider.record_) {
    impl_->records.RemoveCollider(*cr);
  }
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
  impl_->contacts.Forget(collider);
}

RigidBody2D* PhysicsWorld::AttachedRigidbody(const Collider& collider) const {
  const detail::ColliderRecord* cr = collider.record_;
  return cr != nullptr && cr->attached != nullptr ? cr->attached->rigidbody : nullptr;
}

}  // namespace engine
