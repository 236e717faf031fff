/*
 * Switches sound effects and music between full and silent with one button. The stored effects
 * volume is the only state: UpdateImage derives the icon from it and OnClick the next volume, so
 * several switches sharing a store agree once each has refreshed.
 */
#include "game/ui/SoundButton.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "game/core/GameEvent.h"
#include "game/data/PlayerPrefSO.h"

namespace game {

void SoundButton::Init() {
  UpdateImage();
}

void SoundButton::UpdateImage() {
  // Exactly 1 counts as on; 0.5 shows the off icon, as does a missing store. The music volume is
  // not looked at.
  const bool on = playerPrefSO != nullptr && playerPrefSO->SfxVolume() == 1.0f;
  if (onIcon != nullptr) {
    onIcon->SetActive(on);
  }
  if (offIcon != nullptr) {
    offIcon->SetActive(!on);
  }
}

void SoundButton::OnClick() {
  if (playerPrefSO == nullptr) {
    engine::Log::Error("SoundButton: no preference store, the press changes nothing");
    return;
  }
  // A stored 1 becomes 0, while 0 or 0.4 becomes 1. Both volumes are written before either channel
  // is raised, so responders read the new values.
  const float volume = playerPrefSO->SfxVolume() == 1.0f ? 0.0f : 1.0f;
  playerPrefSO->SetSfxVolume(volume);
  playerPrefSO->SetBgmVolume(volume);
  UpdateImage();
  if (updateSfxVolumeEvent != nullptr) {
    updateSfxVolumeEvent->Raise();
  }
  if (updateBgmVolumeEvent != nullptr) {
    updateBgmVolumeEvent->Raise();
  }
}

SoundButton& SoundButton::Build(engine::Transform& parent, const Art& art, float size,
                                const char* name) {
  engine::Button& button = engine::UiBuilder::CreateButton(name, parent, "", art.background);
  button.rectTransform()->SetSizeDelta({size, size});
  // The round button has no caption: its label child would only take a texture.
  if (engine::Transform* label = button.transform().GetChild(0)) {
    label->gameObject().SetActive(false);
  }
  auto icon = [&](const char* iconName, const engine::Sprite* sprite) {
    engine::UiImage& image = engine::UiBuilder::CreateImage(iconName, button.transform(), sprite);
    // The icon sits on the face, above the button's lower lip.
    image.rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, size * 0.03f},
                                 {size * 0.56f, size * 0.56f});
    image.SetPreserveAspect(true);
    // Presses pass through the icon to the button.
    image.SetRaycastTarget(false);
    return &image.gameObject();
  };
  SoundButton& sound = button.gameObject().AddComponent<SoundButton>();
  sound.onIcon = icon("OnIcon", art.onIcon);
  sound.offIcon = icon("OffIcon", art.offIcon);
  button.onClick.Add([&sound] { sound.OnClick(); });
  return sound;
}

}  // namespace game
