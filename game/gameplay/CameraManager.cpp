#include "game/gameplay/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/GameEvent.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateSO.h"

namespace game {
namespace {

// Spherical interpolation of two positions taken as vectors from the world origin: the
// direction turns from a toward b by the fraction t of the angle between them and the length
// goes linearly from |a| to |b|. Worked in double: the camera's positions far along the row
// differ by a tiny angle, which float would lose.
engine::Vector3 Slerp(engine::Vector3 from, engine::Vector3 to, float fraction) {
  const double t = fraction;
  const double ax = from.x, ay = from.y, az = from.z;
  const double bx = to.x, by = to.y, bz = to.z;
  const double la = std::sqrt(ax * ax + ay * ay + az * az);
  const double lb = std::sqrt(bx * bx + by * by + bz * bz);
  const auto lerp = [&] { return from + (to - from) * fraction; };
  constexpr double kTiny = 1e-12;
  if (la < kTiny || lb < kTiny) {
    return lerp();
  }
  const double ux = ax / la, uy = ay / la, uz = az / la;
  const double vx = bx / lb, vy = by / lb, vz = bz / lb;
  const double dot = ux * vx + uy * vy + uz * vz;
  const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
  const double angle = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot);
  if (angle < 1e-9) {
    return lerp();
  }
  // The unit vector in the plane of both, perpendicular to the first, on the side of the second.
  double px = vx - ux * dot, py = vy - uy * dot, pz = vz - uz * dot;
  double pl = std::sqrt(px * px + py * py + pz * pz);
  if (pl < kTiny) {
    // Opposite directions: any perpendicular plane will do.
    if (std::abs(ux) < 0.9) {
      px = 0.0, py = uz, pz = -uy;  // u × (1, 0, 0)
    } else {
      px = -uz, py = 0.0, pz = ux;  // u × (0, 1, 0)
    }
    pl = std::sqrt(px * px + py * py + pz * pz);
  }
  px /= pl, py /= pl, pz /= pl;
  const double theta = angle * t;
  const double c = std::cos(theta), s = std::sin(theta);
  const double length = la + (lb - la) * t;
  return {static_cast<float>((ux * c + px * s) * length),
          static_cast<float>((uy * c + py * s) * length),
          static_cast<float>((uz * c + pz * s) * length)};
}

}  // namespace

void CameraManager::Awake() {
  MeasureView();
}

bool CameraManager::MeasureView() {
  const engine::Camera* camera = engine::Camera::main(engine());
  if (camera == nullptr) {
    if (!warnedNoCamera) {
      engine::Log::Warning("CameraManager: no main camera to measure the view");
      warnedNoCamera = true;
    }
    return false;
  }
  const engine::ScreenSize screen = engine().screen();
  if (screen.width <= 0 || screen.height <= 0) {
    return false;
  }
  resolution = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
  height = 2.0f * camera->orthographicSize();
  width = height * resolution.x / resolution.y;
  viewMeasured = true;
  return true;
}

engine::Vector3 CameraManager::TargetPosition() const {
  const float followX = followTransform != nullptr ? followTransform->position().x : 0.0f;
  return {followX + width * 0.5f - camX, camY, transform().position().z};
}

void CameraManager::FixedUpdate() {
  if (followTransform != nullptr && followTransform->gameObject().activeSelf()) {
    WatchScreenSize();
    if (gameStateSO != nullptr && gameStateSO->currentGameState == GameState::InGame) {
      FollowPlayer();
    }
  }
  // The camera moves in the steps: frames between them draw it on its way, as they do the
  // character it follows.
  if (engine::RenderSystem* render = engine().Find<engine::RenderSystem>()) {
    render->stepPoses().Track(transform());
  }
}

void CameraManager::OnDisable() {
  if (engine::RenderSystem* render = engine().Find<engine::RenderSystem>()) {
    render->stepPoses().Forget(transform());
  }
}

void CameraManager::WatchScreenSize() {
  const engine::ScreenSize screen = engine().screen();
  if (screen.width <= 0 || screen.height <= 0) {
    // A window minimised to nothing: the view would be infinitely wide or not a number.
    if (!warnedEmptyScreen) {
      engine::Log::Warning("CameraManager: screen without area ignored");
      warnedEmptyScreen = true;
    }
    return;
  }
  warnedEmptyScreen = false;
  if (!viewMeasured) {
    // The screen had no area (or there was no camera) when the camera was created: this is the
    // first view, there is no earlier left edge to keep.
    MeasureView();
    return;
  }
  const engine::Vector2 current{static_cast<float>(screen.width),
                                static_cast<float>(screen.height)};
  if (current.x == resolution.x && current.y == resolution.y) {
    return;
  }
  const float newWidth = height * current.x / current.y;
  transform().Translate({(newWidth - width) * 0.5f, 0.0f, 0.0f});
  resolution = current;
  width = newWidth;
  if (resolutionChangedEvent != nullptr) {
    resolutionChangedEvent->Raise();
  }
}

void CameraManager::FollowPlayer() {
  furthestCameraPosition = TargetPosition();
  const engine::Vector3 position = transform().position();
  if (furthestCameraPosition.x > position.x) {
    if (startTime == 0.0f) {
      startTime = time().time();
      startSlerpPosition = position;
    }
    FollowingSlerp();
  } else {
    startTime = 0.0f;
    transform().Translate({time().fixedDeltaTime() * movingDistancePerSec, 0.0f, 0.0f});
  }
}

void CameraManager::FollowingSlerp() {
  const float distance = furthestCameraPosition.x - startSlerpPosition.x;
  if (!(distance > 0.0f)) {
    // The target is not right of where the catch-up began: the rate would divide by zero or
    // run backwards. Nothing is left to catch up on: stand at the target, the catch-up is over.
    transform().SetPosition(furthestCameraPosition);
    startTime = 0.0f;
    return;
  }
  const float t = (time().time() - startTime) * followingSpeed / distance;
  transform().SetPosition(
      Slerp(startSlerpPosition, furthestCameraPosition, std::clamp(t, 0.0f, 1.0f)));
  if (t >= 1.0f) {
    transform().SetPosition(furthestCameraPosition);
  }
}

void CameraManager::Init() {
  furthestCameraPosition = TargetPosition();
  transform().SetPosition(furthestCameraPosition);
}

}  // namespace game
