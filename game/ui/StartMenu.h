#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "game/ui/Menu.h"
#include "game/ui/MenuArt.h"

namespace engine {
class Button;
class Font;
class FontRegistry;
class RectTransform;
class Scene;
class Sprite;
class Transform;
class UiImage;
class UiSprites;
class UiText;
}  // namespace engine

namespace game {

class GameEvent;
class PlayerPrefSO;
class SoundButton;

// The title screen: the player's gold, the start button, the level list, the settings panel
// with the sound switch, the language button and the account button, and a hint on the gacha when a
// spin is affordable.
class StartMenu : public Menu {
 public:
  using Menu::OpenMenu;

  // The gacha's spin cost; at or above it the hint shows.
  static constexpr long long GACHA_GOLD = 5000;

  engine::UiText* goldText = nullptr;
  // The sound switch in the settings panel; the scene sets its store and channels.
  SoundButton* soundButton = nullptr;
  // Opens the gacha; the hint sits on it.
  engine::Button* gachaButton = nullptr;
  engine::GameObject* gachaNotificationIcon = nullptr;
  engine::GameObject* settingBg = nullptr;
  GameEvent* gameStartEvent = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  // The level menu's id, opened by the level button through openMenuEvent.
  const StringVariable* levelMenuID = nullptr;
  // The settings menu's id (the language choice), opened by the language button.
  const StringVariable* settingsMenuID = nullptr;
  // The gacha's id, opened by the gacha button.
  const StringVariable* gachaMenuID = nullptr;
  // The account menu's id (the phone login), opened by the account button.
  const StringVariable* accountMenuID = nullptr;

  void Init() override;
  void OpenMenu() override;
  // Gold and the gacha hint from the user record; also the refresh-player-info response.
  void UpdatePlayerInfo();
  void OnStartButtonClick();
  void OnSettingButtonClick();
  void OnLevelButtonClick();
  void OnLanguageButtonClick();
  void OnGachaButtonClick();
  void OnAccountButtonClick();

  // Builds the menu under canvas (hidden until opened) with its buttons wired: "StartButton",
  // "LevelButton", "SettingButton", "SoundButton", "LanguageButton" and "AccountButton" in
  // "SettingBg"; and "GachaButton" with "GachaNotificationIcon" on it, which the scene wires.
  static StartMenu& Build(engine::Transform& canvas, const MenuArt& art);
};

}  // namespace game
