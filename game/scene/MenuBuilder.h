#pragma once

#include <string>

#include "game/scene/MenuLayout.h"

namespace engine {
class AssetRegistry;
class Canvas;
class Engine;
class FontRegistry;
class Template;
class TextureCache;
class UiSprites;
}  // namespace engine

namespace game {

class DynamicPoolSO;
class GameEvent;
class GameStateSO;
class PlayerPrefSO;
class PlayerStateSO;
class SettingsMenu;
class SkinCollection;
class SoundButton;
class SpriteManifest;
class StringVariable;
struct MenuArt;
struct SceneChannels;

// The menus of the scene under one UI canvas, built from the menu art, wired to the scene's
// channels and shared state, and the menu manager that opens and closes them. Without UI
// sprites or fonts the menus are plain.
class MenuBuilder {
 public:
  // The menu id assets, one per menu.
  struct Ids {
    StringVariable* startMenu = nullptr;
    StringVariable* inGameUi = nullptr;
    StringVariable* gameOverMenu = nullptr;
    StringVariable* levelCompleteMenu = nullptr;
    StringVariable* levelMenu = nullptr;
    StringVariable* settingsMenu = nullptr;
    StringVariable* askReviewMenu = nullptr;
    StringVariable* messageMenu = nullptr;
    StringVariable* blocker = nullptr;
    StringVariable* accountMenu = nullptr;
    StringVariable* syncDataMenu = nullptr;
    StringVariable* gachaMenu = nullptr;
  };
  struct Inputs {
    engine::Engine* engine = nullptr;
    engine::UiSprites* uiSprites = nullptr;
    engine::TextureCache* textures = nullptr;
    const engine::FontRegistry* fonts = nullptr;
    const SceneChannels* channels = nullptr;
    Ids ids;
    GameStateSO* gameState = nullptr;
    PlayerStateSO* playerState = nullptr;
    PlayerPrefSO* playerPrefs = nullptr;
    DynamicPoolSO* pool = nullptr;
    // The gacha's skins and the character's parts for its preview.
    const SkinCollection* skins = nullptr;
    const SpriteManifest* manifest = nullptr;
    // The account menu's country list (the text of assets/data/country_codes.json).
    std::string countryCodes;
  };

  // Builds the canvas, the menus and the manager; call inside a Scene::Batch.
  static MenuLayout Build(const Inputs& in);

  // The level list's stage button template, "LevelItem": the list's layout of a button that
  // plays its stage through gameRestartEvent.
  static const engine::Template& RegisterLevelItem(engine::AssetRegistry& assets,
                                                   const MenuArt& art, GameStateSO* gameState,
                                                   PlayerPrefSO* prefs,
                                                   GameEvent* gameRestartEvent);
  // The sound switch's store and volume channels.
  static void WireSoundButton(SoundButton& sound, PlayerPrefSO* prefs,
                              GameEvent* updateSfxVolumeEvent, GameEvent* updateBgmVolumeEvent);
  // The settings menu's store and channels, its sound switch, and its titles answering the
  // locale-changed channel.
  static void WireSettingsMenu(SettingsMenu& menu, PlayerPrefSO* prefs,
                               GameEvent* updateLocaleEvent, GameEvent* updateSfxVolumeEvent,
                               GameEvent* updateBgmVolumeEvent);

 private:
  // Every label of the canvas takes the font of the current language's script.
  static void StyleLabelsByScript(engine::Canvas& canvas, const engine::FontRegistry* fonts,
                                  GameEvent* updateLocaleEvent);
};

}  // namespace game
