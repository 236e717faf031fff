#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "game/ui/Menu.h"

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

// The menu art every play menu is built from: the sprites of assets/sprites/ui and the fonts.
// A missing sprite draws as a plain rectangle, so a menu still works without its art.
struct MenuArt {
  const engine::Sprite* panel = nullptr;
  const engine::Sprite* panelInner = nullptr;
  const engine::Sprite* buttonPrimary = nullptr;
  const engine::Sprite* buttonSecondary = nullptr;
  const engine::Sprite* buttonRound = nullptr;
  const engine::Sprite* logo = nullptr;
  const engine::Sprite* badge = nullptr;
  const engine::Sprite* countdownRing = nullptr;
  const engine::Sprite* progressTrack = nullptr;
  const engine::Sprite* progressFill = nullptr;
  const engine::Sprite* iconCoin = nullptr;
  const engine::Sprite* iconSettings = nullptr;
  const engine::Sprite* iconPlay = nullptr;
  const engine::Sprite* iconRestart = nullptr;
  const engine::Sprite* iconHome = nullptr;
  const engine::Sprite* iconLevels = nullptr;
  const engine::Sprite* iconLock = nullptr;
  const engine::Sprite* iconStar = nullptr;
  const engine::Sprite* iconVideo = nullptr;
  const engine::Sprite* iconClose = nullptr;
  const engine::Sprite* iconCheck = nullptr;
  const engine::Sprite* iconGacha = nullptr;
  const engine::Sprite* iconBack = nullptr;
  const engine::Sprite* iconSoundOn = nullptr;
  const engine::Font* font = nullptr;
  const engine::Font* boldFont = nullptr;

  static constexpr engine::Color INK = engine::Color::FromHex(0x2b2d4a);
  static constexpr engine::Color GOLD = engine::Color::FromHex(0xffc93c);

  // Loads the sprites at the canvas scale; fonts of the given role.
  static MenuArt Load(engine::UiSprites& sprites, const engine::FontRegistry& fonts,
                      float canvasScale, bool chinese = false);

  // A full-screen menu root under the canvas, with the Menu-derived component M.
  template <class M>
  static M& CreateMenu(const std::string& name, engine::Transform& canvas) {
    engine::GameObject& root = Root(name, canvas);
    return root.template AddComponent<M>();
  }
  static engine::GameObject& Root(const std::string& name, engine::Transform& canvas);
  // Places an element by its centre, from its parent's anchor point (0..1 each way).
  static engine::RectTransform& Place(engine::RectTransform& rt, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size);
  // A nine-sliced panel of sprite.
  engine::UiImage& Panel(const std::string& name, engine::Transform& parent,
                         const engine::Sprite* sprite, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size,
                         engine::Color color = engine::Color::White()) const;
  engine::UiImage& Icon(const std::string& name, engine::Transform& parent,
                        const engine::Sprite* sprite, engine::Vector2 anchor,
                        engine::Vector2 position, float size) const;
  engine::UiText& Text(const std::string& name, engine::Transform& parent, std::string text,
                       float fontSize, engine::Vector2 anchor, engine::Vector2 position,
                       engine::Vector2 size, engine::Color color = INK, bool bold = true) const;
  // A sliced button with a label ("Label") and, when icon is set, an icon at its left ("Icon").
  engine::Button& Button(const std::string& name, engine::Transform& parent,
                         const engine::Sprite* face, const std::string& label,
                         const engine::Sprite* icon, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size,
                         float fontSize = 56.0f) const;
  // A round button holding an icon alone.
  engine::Button& RoundButton(const std::string& name, engine::Transform& parent,
                              const engine::Sprite* icon, engine::Vector2 anchor,
                              engine::Vector2 position, float size) const;
};

// The localized texts of a menu and their keys, refreshed when the language changes.
class LocalizedTexts {
 public:
  // Shows key's text on label now and on every Refresh.
  void Add(engine::UiText* label, std::string key);
  // The caption of a button made by MenuArt::Button.
  void Add(engine::Button& button, std::string key);
  void Refresh() const;

 private:
  std::vector<std::pair<engine::UiText*, std::string>> labels;
};

// The title screen: the player's gold, the start button, the level list, the settings panel
// with the sound switch, and a hint on the gacha when a spin is affordable.
class StartMenu : public Menu {
 public:
  using Menu::OpenMenu;

  // The gacha's spin cost; at or above it the hint shows.
  static constexpr long long GACHA_GOLD = 5000;

  engine::UiText* goldText = nullptr;
  // The sound switch's object ("SoundButton"); the sound switch component is added to it by the
  // scene, which also refreshes its icon.
  engine::GameObject* soundButton = nullptr;
  engine::GameObject* gachaNotificationIcon = nullptr;
  engine::GameObject* settingBg = nullptr;
  GameEvent* gameStartEvent = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  // The level menu's id, opened by the level button through openMenuEvent.
  const StringVariable* levelMenuID = nullptr;

  void Init() override;
  void OpenMenu() override;
  // Gold and the gacha hint from the user record; also the refresh-player-info response.
  void UpdatePlayerInfo();
  void OnStartButtonClick();
  void OnSettingButtonClick();
  void OnLevelButtonClick();
  // Refreshes the buttons' captions in the current language.
  void UpdateLocalization() override;

  // Builds the menu under canvas (hidden until opened) with its buttons wired: "StartButton",
  // "LevelButton", "SettingButton", "SoundButton" in "SettingBg", "GachaNotificationIcon".
  static StartMenu& Build(engine::Transform& canvas, const MenuArt& art);

 private:
  LocalizedTexts localizedTexts;
};

}  // namespace game
