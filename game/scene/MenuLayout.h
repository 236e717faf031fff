#pragma once

#include <vector>

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace game {

class AccountMenu;
class AskReviewMenu;
class Blocker;
class GachaMenu;
class GameOverMenu;
class InGameUi;
class LevelCompleteMenu;
class LevelMenu;
class Menu;
class MenuManager;
class MessageMenu;
class SettingsMenu;
class StartMenu;
class SyncDataMenu;
class VideoAdsButton;

// The scene's menus under the UI canvas, each its own object, hidden until the menu manager
// opens it; the manager; and the loading label of the background preload.
struct MenuLayout {
  engine::Canvas* canvas = nullptr;
  InGameUi* inGameUi = nullptr;
  StartMenu* startMenu = nullptr;
  GameOverMenu* gameOverMenu = nullptr;
  VideoAdsButton* reviveVideoButton = nullptr;
  LevelCompleteMenu* levelCompleteMenu = nullptr;
  AskReviewMenu* askReviewMenu = nullptr;
  LevelMenu* levelMenu = nullptr;
  SettingsMenu* settingsMenu = nullptr;
  GachaMenu* gachaMenu = nullptr;
  MessageMenu* messageMenu = nullptr;
  AccountMenu* accountMenu = nullptr;
  SyncDataMenu* syncDataMenu = nullptr;
  Blocker* blocker = nullptr;
  engine::GameObject* loadingText = nullptr;
  // Every menu, bottom to top, in the order the manager lists them.
  std::vector<Menu*> menus;
  MenuManager* manager = nullptr;
};

}  // namespace game
