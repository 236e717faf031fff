#pragma once

#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

// Keeps a background picture behind the whole view: after all per-frame work it stands at the
// main camera's position and is scaled, keeping its aspect, just enough to cover the camera's
// view on any screen shape.
class BackgroundPicture : public engine::Component {
 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::SpriteRenderer* spriteRenderer_ = nullptr;
};

}  // namespace game
