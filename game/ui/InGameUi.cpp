/*
 * Builds the in-play display in code and fills it from shared state objects. Build creates the
 * widgets and stores pointers to them in the menu's fields; the state objects, event, pool and
 * popup starter stay null there and have to be assigned afterwards. OpenMenu then writes the stage
 * numbers and the score, UpdateScore rewrites the score alone, and LateUpdate moves the bar while
 * the game state is InGame. The methods that use these pointers check them first, so a partly
 * wired display leaves the affected widget as it was.
 */
#include "game/ui/InGameUi.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/GameEvent.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/ui/MenuArt.h"
#include "game/ui/StartMenu.h"

namespace game {

namespace {

// A stage badge's number at its full size.
constexpr float kStageFontSize = 60.0f;

}  // namespace

using engine::Color;

void InGameUi::Init() {
  Menu::Init();
  if (debugEndButton != nullptr) {
    debugEndButton->SetActive(false);
  }
}

void InGameUi::OpenMenu() {
  Menu::OpenMenu();
  if (gameStateSO != nullptr) {
    // currentStage counts from zero: a value of 4 shows 5 on the left badge and 6 on the right
    // one.
    if (currentStageText != nullptr) {
      MenuArt::ShowNumber(*currentStageText, gameStateSO->currentStage + 1, kStageFontSize);
    }
    if (nextStageText != nullptr) {
      MenuArt::ShowNumber(*nextStageText, gameStateSO->currentStage + 2, kStageFontSize);
    }
  }
  // Reads the score now, so a reopened display does not start with an outdated number.
  UpdateScore(false);
}

void InGameUi::UpdateScore(bool /*withParticles*/) {
  if (playerScoreText != nullptr && playerStateSO != nullptr) {
    playerScoreText->SetText(std::to_string(playerStateSO->currentScore));
  }
}

void InGameUi::SpawnScore(engine::Vector2 position, ScoreData scoreData) {
  // An empty std::function throws when called, so the starter is checked along with the pool and
  // the template.
  if (dynamicPoolSO == nullptr || scoreEffectPrefab == nullptr || !startScoreEffect) {
    engine::Log::Warning("Score popup not set up on the in-play display");
    return;
  }
  // The popup is asked for by its template alone: any component on its root keys the pool.
  auto* popup =
      dynamicPoolSO->GetObjectFromPool(engine::TemplateOf<engine::Component>(scoreEffectPrefab),
                                       &gameObject().transform(), SCORE_EFFECT_LIMIT);
  // When the pool hands out nothing the popup is skipped silently; the score itself does not
  // depend on it.
  if (popup != nullptr) {
    startScoreEffect(popup->gameObject(), position, scoreData);
  }
}

void InGameUi::OnDebugEndButtonClick() {
  if (levelCompleteEvent != nullptr) {
    levelCompleteEvent->Raise();
  }
}

void InGameUi::LateUpdate() {
  if (gameStateSO == nullptr || playerStateSO == nullptr || gameProgressSlider == nullptr ||
      gameStateSO->currentGameState != GameState::InGame ||
      gameStateSO->currentLastBuilding == nullptr) {
    return;
  }
  const float lastX = gameStateSO->currentLastBuilding->transform().position().x;
  // A player at x 30 with the last building at x 120 gives 0.25. The ratio is measured from world
  // x 0, not from where the player started.
  const float progress = playerStateSO->currentPosition.x / lastX;
  // A last building at x 0 gives no ratio: the bar keeps what it showed.
  if (std::isfinite(progress)) {
    gameProgressSlider->SetValue(progress);
  }
}

InGameUi& InGameUi::Build(engine::Transform& canvas, const MenuArt& art) {
  InGameUi& menu = MenuArt::CreateMenu<InGameUi>("InGameUi", canvas);
  engine::Transform& root = menu.gameObject().transform();

  engine::UiText& score =
      art.Text("PlayerScoreText", root, "0", 150, {0.5f, 1}, {0, -420}, {800, 180}, Color::White());
  score.SetOutline({6.0f, Color::FromHex(0x1d3557, 0.7f)});
  menu.playerScoreText = &score;

  // The progress bar between the two stage badges.
  engine::UiImage& track =
      art.Panel("GameProgressSlider", root, art.progressTrack, {0.5f, 1}, {0, -200}, {640, 56});
  // Replaces the border Panel sets: 32 at top and bottom would add up to 64 on a bar only 56 high.
  track.SetBorder({26, 0, 26, 0});
  track.SetRaycastTarget(false);
  auto& slider = track.gameObject().AddComponent<engine::Slider>();
  engine::UiImage& fill =
      engine::UiBuilder::CreateImage("Fill", track.transform(), art.progressFill);
  fill.SetType(engine::UiImage::Type::Sliced);
  fill.SetBorder({24, 0, 24, 0});
  fill.SetRaycastTarget(false);
  fill.rectTransform()->StretchToParent();
  slider.SetFillRect(fill.rectTransform());
  slider.SetValue(0);
  menu.gameProgressSlider = &slider;

  // Returns the text rather than the badge, since only the number changes later. The "1" is a
  // placeholder until OpenMenu writes the real stage.
  auto stageBadge = [&](const std::string& name, const std::string& textName, float x,
                        Color color) {
    engine::UiImage& badge = art.Icon(name, root, art.buttonRound, {0.5f, 1}, {x, -192}, 150);
    badge.SetColor(color);
    engine::UiText& text = art.Text(textName, badge.transform(), "1", kStageFontSize, {0.5f, 0.5f},
                                    {0, 6}, {140, 100}, Color::White());
    text.SetOutline({3.0f, Color::FromHex(0x1d3557, 0.6f)});
    return &text;
  };
  menu.currentStageText = stageBadge("CurrentStage", "CurrentStageText", -390, Color::White());
  menu.nextStageText = stageBadge("NextStage", "NextStageText", 390, Color::FromHex(0xb8c0d8));

  engine::Button& debug = art.Button("DebugEndButton", root, art.buttonSecondary, "END", nullptr,
                                     {1, 0}, {-150, 120}, {240, 110}, 40);
  // The menu can be captured by reference because the button sits under the menu's own root
  // object.
  debug.onClick.Add([&menu] { menu.OnDebugEndButtonClick(); });
  menu.debugEndButton = &debug.gameObject();
  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
