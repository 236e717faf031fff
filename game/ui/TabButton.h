#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "game/ui/localization/TextMaterial.h"

namespace engine {
class GameObject;
class Sprite;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class TabGroup;

// One tab of a TabGroup: its background, caption and the panels it shows while active. Registers
// with its group when it starts.
class TabButton : public engine::Component {
 public:
  TabGroup* tabGroup = nullptr;
  std::vector<engine::GameObject*> tabPanels;
  // May be null: a tab without a caption.
  engine::UiText* buttonText = nullptr;
  // The background; taken from the tab's own scene object when the tab starts.
  engine::UiImage* image = nullptr;
  // Null: the inactive tab keeps its sprite and is drawn all but transparent.
  const engine::Sprite* inactiveSprite = nullptr;
  const engine::Sprite* activeSprite = nullptr;
  // The caption's look per state; empty leaves the caption as it is.
  std::optional<TextMaterial> inactiveTextMaterial;
  std::optional<TextMaterial> activeTextMaterial;

  // Opacity of an inactive tab that has no inactive sprite.
  static constexpr float HIDDEN_ALPHA = 0.01f;

  void Start() override;
  void OnDestroy() override;

  // The tab's press.
  void OnTabClick();
  void SetTabActive(bool isActive);
};

}  // namespace game
