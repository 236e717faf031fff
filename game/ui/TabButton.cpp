/*
 * Connects a tab to its group and switches the tab's look and panels. Start registers the tab, a
 * press is passed to the group, and SetTabActive applies the state it is given.
 */
#include "game/ui/TabButton.h"

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/TabGroup.h"

namespace game {

void TabButton::Start() {
  // Fetched before registering, so the group receives a tab whose background is already known.
  image = gameObject().GetComponent<engine::UiImage>();
  if (tabGroup != nullptr) {
    tabGroup->AddTabButton(*this);
  } else {
    engine::Log::Warning("TabButton " + gameObject().name() + ": no tab group, presses do nothing");
  }
}

void TabButton::OnDestroy() {
  if (tabGroup != nullptr) {
    tabGroup->RemoveTabButton(*this);
    // Cleared so that a later press finds no group and does nothing.
    tabGroup = nullptr;
  }
}

void TabButton::OnTabClick() {
  if (tabGroup != nullptr) {
    tabGroup->OnTabClick(*this);
  }
}

void TabButton::SetTabActive(bool isActive) {
  float alpha = 1.0f;
  const std::optional<TextMaterial>& material =
      isActive ? activeTextMaterial : inactiveTextMaterial;
  if (image != nullptr) {
    if (isActive) {
      image->SetSprite(activeSprite);
    } else if (inactiveSprite != nullptr) {
      image->SetSprite(inactiveSprite);
    } else {
      alpha = HIDDEN_ALPHA;
    }
    // Set in both states, so a tab faded to 0.01 returns to full opacity when activated.
    image->SetColor(engine::Color{1.0f, 1.0f, 1.0f, alpha});
  }
  if (buttonText != nullptr && material) {
    material->ApplyTo(*buttonText);
  }
  for (engine::GameObject* panel : tabPanels) {
    if (panel != nullptr) {
      panel->SetActive(isActive);
    }
  }
}

}  // namespace game
