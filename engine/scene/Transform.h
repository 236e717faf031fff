#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Placement of a scene object: local position, rotation about z (degrees) and scale relative to
// its parent, plus the ordered list of children. World values are derived from the parent chain
// and kept until a local value up the chain changes or the object moves to another parent, so
// reading them costs no walk up the chain.
class Transform {
  // x' = a x + c y + tx ; y' = b x + d y + ty ; z' = z + tz
  struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Affine operator*(const Affine& o) const;
    Vector3 Apply(Vector3 p) const;
    Vector3 ApplyInverse(Vector3 p) const;
  };

 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    InvalidateWorld();
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    InvalidateShape();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    InvalidateShape();
  }

  Vector3 position() const {
    if (parent_ == nullptr) {
      return localPosition_;
    }
    // The translation of the world matrix is the parent's matrix applied to the local position.
    const Affine& m = WorldMatrix();
    return {static_cast<float>(m.tx), static_cast<float>(m.ty), static_cast<float>(m.tz)};
  }
  void SetPosition(Vector3 world);
  float rotation() const {
    WorldMatrix();
    return worldRotation_;
  }
  void SetRotation(float worldDegrees);
  // Product of the scales up the chain (rotation is not folded in).
  Vector3 lossyScale() const {
    WorldMatrix();
    return worldScale_;
  }
  void Translate(Vector3 delta) { SetPosition(position() + delta); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  // Room for that many children, for objects that take riders in play: taking one then costs no
  // allocation.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  // The first direct child with that object name, or null.
  Transform* Find(std::string_view name) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Changes whenever the world placement may have changed since it was last read. A cache of
  // values derived from the world placement (a renderer's bounds) keeps the number it read
  // together with the world values, and recomputes when the number differs.
  std::uint32_t worldVersion() const { return worldVersion_; }
  // The same for the world rotation and scale alone: it stays while only positions change.
  std::uint32_t shapeVersion() const { return shapeVersion_; }

 private:
  friend class Scene;

  Affine LocalMatrix() const;
  const Affine& WorldMatrix() const {
    if (worldDirty_) {
      UpdateWorld();
    }
    return world_;
  }
  void UpdateWorld() const;
  // Marks the world positions of this object and all its descendants stale (a move). A stale
  // object's descendants are all stale already, so the walk stops there.
  void InvalidateWorld() {
    if (!worldDirty_) {
      InvalidateTree(false);
    }
  }
  // The same for the whole world placement (a turn, a new scale, a new parent).
  void InvalidateShape() {
    if (!shapeDirty_) {
      InvalidateTree(true);
    }
  }
  void InvalidateTree(bool shape);

  // What a moving object touches every frame comes first, on as few cache lines as can be.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  float localRotation_ = 0.0f;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  // worldDirty_: the world position is stale; shapeDirty_: rotation and scale too (implies
  // worldDirty_).
  mutable bool worldDirty_ = true;
  mutable bool shapeDirty_ = true;
  std::uint32_t worldVersion_ = 0;
  std::uint32_t shapeVersion_ = 0;
  // The world placement as last derived; valid while worldDirty_ is false.
  mutable Affine world_;
  mutable float worldRotation_ = 0.0f;
  mutable Vector3 worldScale_{1.0f, 1.0f, 1.0f};
  GameObject& gameObject_;
};

}  // namespace engine
