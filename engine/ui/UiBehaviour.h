#pragma once

#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;
class ScrollView;
class Selectable;
class UiSystem;
struct UiDrawContext;

// A reference to a UI component that reads as null once the component is destroyed: widgets
// keep them to other widgets (a button's graphic, a scroll view's content), the UiSystem keeps
// them across frames (a pressed button).
template <class T>
class UiRef {
 public:
  UiRef() = default;
  UiRef(T* target)  // NOLINT(google-explicit-constructor): a reference is made from a pointer
      : target_(target), life_(target != nullptr ? target->lifetime() : Lifetime::Token()) {}
  T* get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* target_ = nullptr;
  Lifetime::Token life_;
};

// Base of the UI's components (graphics, widgets, layouts). They live on objects with a
// RectTransform under a Canvas; the UiSystem lays them out, draws them in sibling order and
// hands them touches. A disabled behaviour neither draws nor takes touches.
class UiBehaviour : public Component {
 public:
  UiBehaviour();
  ~UiBehaviour() override;

  // The element's RectTransform (null when the object has none).
  RectTransform* rectTransform() const;
  // A token that expires when this component is destroyed (see UiRef).
  Lifetime::Token lifetime() const { return life_.token(); }

  // Whether touches on this element land on the UI (and so never reach the play field).
  virtual bool IsHitTarget() const { return false; }
  // Its kind, for the UiSystem's tree walk without a cast per element and frame.
  virtual Selectable* AsSelectable() { return nullptr; }
  virtual ScrollView* AsScrollView() { return nullptr; }

  // Layout step, parents first: after this element's rectangle and before its children's.
  virtual void OnLayout(const UiRect& /*rect*/) {}
  // Drawing, in the element's rectangle (canvas units); before and after its children.
  virtual void Draw(UiDrawContext& /*context*/, const UiRect& /*rect*/) {}
  virtual void DrawAfterChildren(UiDrawContext& /*context*/, const UiRect& /*rect*/) {}

 protected:
  UiSystem* uiSystem() const;

 private:
  Lifetime life_;
  mutable RectTransform* rectTransform_ = nullptr;
  mutable Lifetime::Token rectTransformLife_;
};

}  // namespace engine
