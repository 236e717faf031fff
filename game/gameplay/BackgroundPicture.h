#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Keeps a background picture behind the whole view: after all per-frame work it stands at the
// main camera's position and is scaled, keeping its aspect, just enough to cover the camera's
// view on any screen shape. Its picture is loaded the first time it is shown (spriteSource),
// so that of all the stages' backgrounds only the one on screen costs a load.
class BackgroundPicture : public engine::Component {
 public:
  std::function<const engine::Sprite*()> spriteSource;

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::SpriteRenderer* spriteRenderer_ = nullptr;
};

}  // namespace game
