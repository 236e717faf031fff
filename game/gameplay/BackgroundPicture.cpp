/*
 * Each frame, after loading its sprite once on first use, centres the picture on the main camera
 * and scales it to cover the view. Nothing moves while the camera, renderer or sprite is missing.
 */
#include "game/gameplay/BackgroundPicture.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void BackgroundPicture::Awake() {
  spriteRenderer_ = gameObject().GetComponent<engine::SpriteRenderer>();
}

void BackgroundPicture::LateUpdate() {
  if (spriteSource && spriteRenderer_ != nullptr && spriteRenderer_->sprite() == nullptr) {
    spriteRenderer_->SetSprite(spriteSource());
    // Dropped even when the call gave null, so a failed load is not tried again every frame.
    spriteSource = nullptr;
  }
  const engine::Camera* camera = engine::Camera::main(engine());
  if (camera == nullptr || spriteRenderer_ == nullptr || spriteRenderer_->sprite() == nullptr) {
    return;
  }
  const engine::Vector2 size = spriteRenderer_->sprite()->size();
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
    return;
  }
  const engine::Vector2 view = camera->viewBounds().size();
  // The larger ratio covers both axes: a view of 10 by 6 over a picture of 8 by 6 gives max(1.25,
  // 1) = 1.25, so 10 by 7.5.
  const float scale = std::max(view.x / size.x, view.y / size.y);
  // The picture's centre on the camera's, wherever its pivot lies.
  const engine::Vector2 pivot = spriteRenderer_->sprite()->pivot();
  const engine::Vector3 at = camera->drawnPosition();
  transform().SetPosition({at.x + (pivot.x - 0.5f) * size.x * scale,
                           at.y + (pivot.y - 0.5f) * size.y * scale, transform().position().z});
  transform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace game
