#include "game/gameplay/BgBuilding.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {
namespace {

// The main camera's x, or fallback when the scene has no camera (nothing then moves).
float CameraX(const engine::Component& self, float fallback) {
  const engine::Camera* camera = engine::Camera::main(self.engine());
  return camera != nullptr ? camera->drawnPosition().x : fallback;
}

}  // namespace

void BgBuilding::Awake() {
  spriteRenderer_ = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

void BgBuilding::Init(engine::Vector2 position) {
  transform().SetPosition({position.x, position.y, 0.0f});
  cameraLastXPosition = CameraX(*this, cameraLastXPosition);
  initFrame_ = time().frameCount();
  lastFollowFrame_ = initFrame_;
}

float BgBuilding::SpriteWidth() const {
  const engine::SpriteRenderer* renderer =
      spriteRenderer_ != nullptr
          ? spriteRenderer_
          : gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  return renderer != nullptr ? renderer->bounds().size().x : 0.0f;
}

float BgBuilding::SpriteReach() const {
  if (spriteRenderer_ == nullptr) {
    return 0.0f;
  }
  const engine::Bounds b = spriteRenderer_->bounds();
  const float x = transform().position().x;
  return std::max(x - b.min.x, b.max.x - x);
}

float BgBuilding::FollowedX(float cameraX, int frame) const {
  const float x = transform().position().x;
  if (frame < initFrame_) {
    return x;
  }
  return x + Motion(cameraX, frame, std::max(0, frame - lastFollowFrame_));
}

bool BgBuilding::MovesLike(const BgBuilding& other) const {
  if (followCameraRate != 0.0f || other.followCameraRate != 0.0f) {
    return followCameraRate == other.followCameraRate;
  }
  return movingRateByTime == other.movingRateByTime;
}

float BgBuilding::Motion(float cameraX, int frame, int driftFrames) const {
  // In the frame of Init the camera's position then counts as the starting point.
  const float d = initFrame_ == frame ? 0.0f : cameraX - cameraLastXPosition;
  if (followCameraRate != 0.0f) {
    return d * followCameraRate;
  }
  if (movingRateByTime != 0.0f) {
    return d + movingRateByTime * static_cast<float>(driftFrames);
  }
  return 0.0f;
}

void BgBuilding::Move(int driftFrames) {
  const float cameraX = CameraX(*this, cameraLastXPosition);
  const float dx = Motion(cameraX, time().frameCount(), driftFrames);
  cameraLastXPosition = cameraX;
  lastFollowFrame_ = time().frameCount();
  if (dx != 0.0f) {
    MoveAlongX(dx);
  }
}

void BgBuilding::Follow() {
  Move(time().frameCount() - lastFollowFrame_);
}

// Every frame drifts once, the frame of Init too.
void BgBuilding::LateUpdate() {
  Move(1);
}

void BgBuilding::MoveAlongX(float dx) {
  engine::Transform& t = transform();
  // Under a parent that only translates (the spawner), a world step is the same local step;
  // that spares two walks up the parent chain per piece and frame.
  const engine::Transform* parent = t.parent();
  if (parent == nullptr || (parent->rotation() == 0.0f && parent->lossyScale().x == 1.0f &&
                            parent->lossyScale().y == 1.0f)) {
    engine::Vector3 local = t.localPosition();
    local.x += dx;
    t.SetLocalPosition(local);
    return;
  }
  engine::Vector3 p = t.position();
  p.x += dx;
  t.SetPosition(p);
}

}  // namespace game
