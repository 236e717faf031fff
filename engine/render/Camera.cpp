/*
 * Converts points between screen, viewport and world, and finds the camera to use. Constructors
 * and destructors keep a shared list of live cameras, which main searches for one engine. The
 * conversions rest on viewBounds, which is worked out afresh from the transform, the orthographic
 * size and the engine's screen, so a change to any of them shows in the next call. Screen-to-world
 * conversions and their reverse go through viewport points.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Every camera alive, in creation order.
std::vector<Camera*>& AllCameras() {
  // Built on first use, so the list exists before the first camera registers, whatever the order
  // of static initialisation.
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

Camera::Camera() {
  AllCameras().push_back(this);
}

Camera::~Camera() {
  std::erase(AllCameras(), this);
}

Camera* Camera::main() {
  const Engine* engine = Engine::Current();
  return engine == nullptr ? nullptr : main(*engine);
}

Camera* Camera::main(const Engine& engine) {
  Camera* first = nullptr;
  for (Camera* c : AllCameras()) {
    if (!c->isActiveAndEnabled() || &c->engine() != &engine) {
      continue;
    }
    if (c->gameObject().CompareTag(MAIN_CAMERA_TAG)) {
      return c;
    }
    // Remembered only as a fallback: the search goes on, since a tagged camera created later still
    // wins.
    if (first == nullptr) {
      first = c;
    }
  }
  return first;
}

void Camera::SetOrthographicSize(float size) {
  // Written as a negated test so that NaN is refused too; pixelsPerUnit and the viewport
  // conversions divide by values derived from this size.
  if (!(size > 0.0f)) {
    Log::Warning("Camera orthographic size must be above 0, not " + std::to_string(size));
    return;
  }
  orthographicSize_ = size;
}

ScreenSize Camera::Screen() const {
  ScreenSize s = engine().screen();
  // A minimised window can report nothing; keep the maths finite.
  s.width = std::max(1, s.width);
  s.height = std::max(1, s.height);
  return s;
}

float Camera::aspect() const {
  const ScreenSize s = Screen();
  return static_cast<float>(s.width) / static_cast<float>(s.height);
}

float Camera::pixelsPerUnit() const {
  // A screen 1080 pixels high with size 5 shows 10 units, so 108 pixels per unit.
  return static_cast<float>(Screen().height) / (2.0f * orthographicSize_);
}

Bounds Camera::viewBounds() const {
  const ScreenSize s = Screen();
  const float height = 2.0f * orthographicSize_;
  // Multiply first, as the game's own layout code does, so both agree to the last bit.
  const float width = height * static_cast<float>(s.width) / static_cast<float>(s.height);
  const Vector2 center = transform().position().xy();
  return Bounds::FromCenterSize(center, {width, height});
}

// For drawing only: viewBounds and the point conversions use the transform's own position, which
// can differ from this one between physics steps.
Vector3 Camera::drawnPosition() const {
  RenderSystem* render = engine().Find<RenderSystem>();
  return render != nullptr ? render->DrawnPosition(engine(), transform()) : transform().position();
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Bounds view = viewBounds();
  const Vector2 size = view.size();
  return {view.min.x + viewport.x * size.x, view.min.y + viewport.y * size.y,
          transform().position().z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Bounds view = viewBounds();
  const Vector2 size = view.size();
  return {(world.x - view.min.x) / size.x, (world.y - view.min.y) / size.y,
          world.z - transform().position().z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const ScreenSize s = Screen();
  return {screen.x / static_cast<float>(s.width), screen.y / static_cast<float>(s.height),
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const ScreenSize s = Screen();
  return {viewport.x * static_cast<float>(s.width), viewport.y * static_cast<float>(s.height),
          viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

ViewTransform Camera::ViewFor(ScreenSize target) const {
  // The view takes its shape from the engine's screen, not from target, so the two scales differ
  // when the aspects do: a 20 × 10 view on a 400 × 400 target gets 20 pixels per unit across and
  // 40 up.
  const Bounds view = viewBounds();
  const Vector2 size = view.size();
  return {view, static_cast<float>(std::max(1, target.width)) / size.x,
          static_cast<float>(std::max(1, target.height)) / size.y};
}

}  // namespace engine
