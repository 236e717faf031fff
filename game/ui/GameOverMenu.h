#pragma once

#include <functional>
#include <string>

#include "engine/math/Vector2.h"
#include "game/ui/Menu.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class GameEvent;
class GameStateSO;
class PlayerStateSO;
struct MenuArt;

// The game-over menu: how far the run came, its score, and for five seconds the offer to revive
// by watching a rewarded video (only while the run may still revive).
//
// The rewarded-video button is the ads module's component, added by the scene to the
// "ReviveButton" object (reviveButton). The menu knows it only through two optional hooks:
// the scene sets the button's success callback to OnShowAdsSuccess, and resetVideoAdsButton to
// the button's Reset. Without an ads button the offer shows and counts down, and nothing revives.
class GameOverMenu : public Menu {
 public:
  using Menu::OpenMenu;

  // The panel's place and size with the revive offer, and the height of the offer's row, which
  // the panel gives up while the offer is not shown.
  static constexpr engine::Vector2 PANEL_POSITION{0.0f, 120.0f};
  static constexpr engine::Vector2 PANEL_SIZE{860.0f, 1000.0f};
  static constexpr float OFFER_ROW_HEIGHT = 260.0f;

  GameStateSO* gameStateSO = nullptr;
  PlayerStateSO* playerStateSO = nullptr;
  engine::GameObject* videoAdsHolder = nullptr;
  engine::UiImage* videoAdsCountdownImage = nullptr;
  // The object the rewarded-video button sits on; optional.
  engine::Button* reviveButton = nullptr;
  // Resets the rewarded-video button when the menu opens (hides its loading text); optional.
  std::function<void()> resetVideoAdsButton;
  engine::UiText* completionText = nullptr;
  engine::UiText* scoreText = nullptr;
  GameEvent* gamePendingEvent = nullptr;
  GameEvent* revivePlayerEvent = nullptr;
  float videoAdsCountdownCounter = 0.0f;

  void Init() override;
  void OpenMenu() override;
  void OnRestartButtonClick();
  // The rewarded video was watched to the end: close and revive. Acts only while the run is
  // over and this menu is open, so a late report after a restart revives nobody.
  void OnShowAdsSuccess();
  // Runs the revive offer's countdown.
  void Update() override;
  void UpdateLocalization() override;

  // confirmed × 100 ÷ last in 32-bit floats, rounded half to even; 0 when the last index is 0
  // or below, so the menu never shows a number that is not one.
  static int CompletionPercent(int confirmedIndex, int lastIndex);

  // Builds the menu under canvas, hidden: "CompletionText", "ScoreText", "VideoAdsHolder" with
  // "VideoAdsCountdownImage" and "ReviveButton", and "RestartButton".
  static GameOverMenu& Build(engine::Transform& canvas, const MenuArt& art);

 private:
  void ShowCompletion();
  // Sizes the panel to the offer: without it the row closes and the buttons move up.
  void FitPanel();
  engine::RectTransform* panel = nullptr;
  engine::UiText* titleText = nullptr;
  engine::UiText* reviveText = nullptr;
  engine::UiText* restartText = nullptr;
  int completion = 0;
};

}  // namespace game
