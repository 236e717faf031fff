#pragma once

#include "engine/app/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/ViewTransform.h"
#include "engine/scene/Component.h"

namespace engine {

// An orthographic camera looking down the z axis at its object's position. Its view is
// 2 × orthographicSize world units high and as wide as the screen's aspect makes it (the screen
// is the engine's screen size). Screen points are pixels with the origin at the bottom-left,
// y up; viewport points run 0..1 across the view. The camera's rotation is ignored.
class Camera : public Component {
 public:
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  Camera();
  ~Camera() override;

  // The active camera tagged "MainCamera" of the current engine, else its first active camera,
  // else null.
  static Camera* main();
  static Camera* main(const Engine& engine);

  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }

  // Screen width ÷ height.
  float aspect() const;
  // Screen pixels per world unit (vertically).
  float pixelsPerUnit() const;
  // The world rectangle the camera sees.
  Bounds viewBounds() const;
  // Where the camera is drawn this frame: between its last two physics-step poses when something
  // moves it in the steps (see RenderSystem), else where it stands. What follows the view on the
  // screen alone (the backdrop) places itself from here.
  Vector3 drawnPosition() const;

  // z of a screen or viewport point is the distance in front of the camera, and the reverse.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // The view mapped onto a target of that size in pixels.
  ViewTransform ViewFor(ScreenSize target) const;

 private:
  ScreenSize Screen() const;

  float orthographicSize_ = 5.0f;
  Color backgroundColor_ = Color::FromHex(0x8ec9f0);
};

}  // namespace engine
