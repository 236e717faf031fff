#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Sprite;
class UiImage;
}  // namespace engine

namespace game {

// Shows the picture of the current language: enSprite for "EN", zhTWSprite for "ZH_TW" and
// zhCNSprite for every other code. Runs when it becomes active; the scene also calls
// UpdateLocalization from the locale-changed channel (updateLocaleEvent).
class LocaleImage : public engine::Component {
 public:
  const engine::Sprite* zhCNSprite = nullptr;
  const engine::Sprite* zhTWSprite = nullptr;
  const engine::Sprite* enSprite = nullptr;
  // The image to change; its own scene object's image when not set.
  engine::UiImage* image = nullptr;

  void OnEnable() override { UpdateLocalization(); }
  void UpdateLocalization();
};

}  // namespace game
