/*
 * Keeps world placement as a lazily derived cache over local values. Setters store a local value
 * and mark the subtree stale; the next read of a world value calls UpdateWorld, which first brings
 * the parent up to date and so works down from the highest stale ancestor. Moves and shape changes
 * are tracked apart, so that a move leaves the rotation and scale parts in use. Changes of parent
 * go through the scene, which owns the list of roots and the activation rules.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// The product applies o first, then this. With this scaling by 2 and shifting x by 10, an o that
// shifts x by 3 gives tx = 2 * 3 + 10 = 16.
Transform::Affine Transform::Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, tz + o.tz};
}

Vector3 Transform::Affine::Apply(Vector3 p) const {
  return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty),
          static_cast<float>(p.z + tz)};
}

Vector3 Transform::Affine::ApplyInverse(Vector3 p) const {
  const double det = a * d - b * c;
  // A zero x or y scale flattens the plane and leaves no inverse, so x and y fall back to 0
  // instead of dividing by zero.
  if (std::abs(det) < 1e-12) {
    return {0, 0, static_cast<float>(p.z - tz)};
  }
  const double x = p.x - tx;
  const double y = p.y - ty;
  return {static_cast<float>((d * x - c * y) / det), static_cast<float>((-b * x + a * y) / det),
          static_cast<float>(p.z - tz)};
}

Transform::Affine Transform::LocalMatrix() const {
  // Most objects never rotate: spare them the trigonometry.
  double cs = 1.0;
  double sn = 0.0;
  if (localRotation_ != 0.0f) {
    const double rad = static_cast<double>(localRotation_) * std::numbers::pi / 180.0;
    cs = std::cos(rad);
    sn = std::sin(rad);
  }
  // Scale acts first, then rotation, then translation: at 90 degrees with scale (2, 1), the point
  // (1, 0) lands at (0, 2) before the shift. The z scale has no part in the matrix.
  return {cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y, cs * localScale_.y,
          localPosition_.x,   localPosition_.y,   localPosition_.z};
}

void Transform::UpdateWorld() const {
  if (!shapeDirty_) {
    // Only positions changed up the chain: the turn and scale parts still hold. The same sums as
    // the full product below, so both agree to the last bit.
    if (parent_ == nullptr) {
      world_.tx = localPosition_.x;
      world_.ty = localPosition_.y;
      world_.tz = localPosition_.z;
    } else {
      const Affine& up = parent_->WorldMatrix();
      world_.tx = up.a * localPosition_.x + up.c * localPosition_.y + up.tx;
      world_.ty = up.b * localPosition_.x + up.d * localPosition_.y + up.ty;
      world_.tz = up.tz + localPosition_.z;
    }
    worldDirty_ = false;
    return;
  }
  const Affine local = LocalMatrix();
  if (parent_ == nullptr) {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    const Affine& up = parent_->WorldMatrix();
    world_ = up * local;
    // The parent's fields can be read directly because WorldMatrix() above has just refreshed
    // them. Angles add up without wrapping: 350 and 20 give 370.
    worldRotation_ = parent_->worldRotation_ + localRotation_;
    const Vector3 s = parent_->worldScale_;
    worldScale_ = {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
  }
  worldDirty_ = false;
  shapeDirty_ = false;
}

void Transform::InvalidateTree(bool shape) {
  // The version rises on the change from fresh to stale, so several moves between two reads count
  // once.
  if (!worldDirty_) {
    worldDirty_ = true;
    ++worldVersion_;
  }
  if (shape) {
    shapeDirty_ = true;
    ++shapeVersion_;
  }
  for (Transform* child : children_) {
    if (shape) {
      // Going through the guarded calls skips branches already stale. That is sound because
      // reading a child refreshes its ancestors, so nothing fresh hangs below a stale object.
      child->InvalidateShape();
    } else {
      child->InvalidateWorld();
    }
  }
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ == nullptr ? world : parent_->WorldMatrix().ApplyInverse(world);
  InvalidateWorld();
}

void Transform::SetRotation(float worldDegrees) {
  // World rotation is a plain sum up the chain: for 90 under a parent at 30, the local value is
  // 60.
  localRotation_ = worldDegrees - (parent_ == nullptr ? 0.0f : parent_->rotation());
  InvalidateShape();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return WorldMatrix().Apply(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return WorldMatrix().ApplyInverse(world);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this object, so it counts as a child of itself; SetParent uses that to refuse itself
  // as well as its descendants, which would form a loop.
  for (const Transform* p = this; p != nullptr; p = p->parent_) {
    if (p == &ancestor) {
      return true;
    }
  }
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || (newParent != nullptr && newParent->IsChildOf(*this))) {
    return;
  }
  // Must be read before Reparent, which makes the world values stale and links the new parent.
  const Vector3 worldPos = position();
  const float worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  gameObject_.scene().Reparent(*this, newParent);

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = parent_ == nullptr ? Vector3{1, 1, 1} : parent_->lossyScale();
    // A world scale of 6 under a parent scale of 2 gives a local 3; a zero parent scale leaves the
    // value undivided.
    auto safeDiv = [](float v, float by) { return by == 0.0f ? v : v / by; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                   safeDiv(worldScale.z, ps.z)};
    InvalidateShape();
  }
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->gameObject_.name() == name) {
      return child;
    }
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = gameObject_.scene().SiblingsOf(*this);
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = gameObject_.scene().SiblingsOf(*this);
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // Clamped after the removal, so the largest index means the end: of three siblings two remain,
  // and 99 becomes 2.
  const auto clamped =
      std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
  // Relies on SetSiblingIndex clamping the oversized index to the end.
  SetSiblingIndex(std::numeric_limits<int>::max());
}

}  // namespace engine
