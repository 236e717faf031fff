#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Placement of a scene object: local position, rotation about z (degrees) and scale relative to
// its parent, plus the ordered list of children. World values are derived from the parent chain.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  // Product of the scales up the chain (rotation is not folded in).
  Vector3 lossyScale() const;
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
  // The first direct child with that object name, or null.
  Transform* Find(std::string_view name) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

 private:
  friend class Scene;
  struct Affine;
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;

  GameObject& gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  float localRotation_ = 0.0f;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
