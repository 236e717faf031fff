#pragma once

#include <vector>

namespace engine {
class Button;
class FontRegistry;
class Transform;
class UiSprites;
}  // namespace engine

namespace game {

class BasicGameOverMenu;
class BasicInGameUi;
class BasicLevelCompleteMenu;
class BasicStartMenu;
class Blocker;
class Menu;
class MessageMenu;
class SpriteManifest;

// The menus' scene objects under the UI canvas, laid out on the 1080 × 1920 reference canvas
// with the art's panels and buttons: the start menu, the in-play display, the game-over and
// level-complete menus, the message box and the input blocker. Each menu is its own object
// (inactive until the menu manager opens it); the objects a script or the bot looks for are
// named: "StartButton", "RestartButton", "NextButton", "CloseButton", and the labels
// "GoldText", "PlayerScoreText", "CurrentStageText", "NextStageText", "CompletionText",
// "ScoreText", "RewardText", "MessageText". The menus' fields other than their own labels, and
// what the buttons do, are set by the scene.
struct MenuLayout {
  BasicStartMenu* startMenu = nullptr;
  engine::Button* startButton = nullptr;
  BasicInGameUi* inGameUi = nullptr;
  BasicGameOverMenu* gameOverMenu = nullptr;
  engine::Button* restartButton = nullptr;
  BasicLevelCompleteMenu* levelCompleteMenu = nullptr;
  engine::Button* nextButton = nullptr;
  MessageMenu* messageMenu = nullptr;
  Blocker* blocker = nullptr;
  // Every menu, in the order the manager lists them.
  std::vector<Menu*> menus;

  // Pictures come from the UI sprites at the canvas scale, their slices from the manifest;
  // without sprites or fonts the menus still work, plain.
  static MenuLayout Build(engine::Transform& canvas, float canvasScale, engine::UiSprites* sprites,
                          const engine::FontRegistry* fonts, const SpriteManifest& manifest);
};

}  // namespace game
