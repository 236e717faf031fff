#pragma once

#include <string_view>
#include <vector>

#include "game/ui/Menu.h"

namespace engine {
class FontRegistry;
class Toggle;
class Transform;
class UiSprites;
}  // namespace engine

namespace game {

class GameEvent;
class LocaleText;
class PlayerPrefSO;
class SoundButton;

// The settings menu: a row of language toggles, each on a scene object named by its language
// code ("EN", "ZH_CN", "ZH_TW"), and the sound switch. Picking a language switches the service,
// stores the choice for the next start and raises the locale-changed channel. The toggles are
// marked from the current language only in Init; afterwards they show what the player pressed.
class SettingsMenu : public Menu {
 public:
  using Menu::OpenMenu;

  PlayerPrefSO* playerPrefSO = nullptr;
  std::vector<engine::Toggle*> localeButtons;
  GameEvent* updateLocaleEvent = nullptr;
  // The account menu's id, opened by the account button.
  const StringVariable* accountMenuID = nullptr;
  // The sound switch; the scene sets its store and channels.
  SoundButton* soundButton = nullptr;
  // The titles, which take the new script's font when the scene's locale-changed channel fires.
  std::vector<LocaleText*> localeTexts;

  void Init() override;
  void CloseMenu() override;
  // A language toggle's response with the toggle's language code.
  void OnLocaleButtonPress(std::string_view languageCode);
  void OnAccountButtonClick();

  // What the menu's tree is built from. Null sprites draw plain rectangles and null fonts the
  // default Latin font, so logic tests may leave them out.
  struct Parts {
    const engine::FontRegistry* fonts = nullptr;
    engine::UiSprites* sprites = nullptr;
    float canvasScale = 1.0f;
  };
  // Builds the menu under parent (the canvas) as "SettingsMenu", stretched over it: a dimmed
  // backdrop, a panel with the localized title "Settings", the close button
  // "SettingsCloseButton", the "Language" toggles "EN", "ZH_CN", "ZH_TW" (each named in its own
  // language and script), the "Sound" switch "SoundButton" and the "Account" button
  // "SettingsAccountButton". The caller sets id, the store and the channels (the sound
  // switch's too), answers the locale-changed channel with the titles, and hands the menu to the
  // menu manager, which hides it and calls Init.
  static SettingsMenu& Build(engine::Transform& parent, const Parts& parts);

 private:
  void UpdateLocaleButton();
};

}  // namespace game
