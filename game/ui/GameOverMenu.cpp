/*
 * Shows the result of a lost run and drives the timed revive offer. OpenMenu reads the run's score
 * and building indices, restarts the countdown and sizes the panel; Update then drains the ring
 * and withdraws the offer at zero. The run ends here in one of two ways: restart raises
 * gamePendingEvent, a watched video raises revivePlayerEvent, and both close the menu first.
 * FitPanel reads whether the offer's holder is active, so it has to run after each change to that
 * holder.
 */
#include "game/ui/GameOverMenu.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/ui/StartMenu.h"
#include "game/ui/localization/StringExtension.h"

namespace game {

using engine::Color;

int GameOverMenu::CompletionPercent(int confirmedIndex, int lastIndex) {
  if (lastIndex <= 0) {
    return 0;
  }
  // The index is cast before multiplying, so a large one cannot overflow int. With a last index of
  // 8, building 1 gives 12.5 and shows 12, while building 3 gives 37.5 and shows 38.
  const float ratio = static_cast<float>(confirmedIndex) * 100.0f / static_cast<float>(lastIndex);
  // nearbyint under the default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(ratio));
}

void GameOverMenu::Init() {
  Menu::Init();
}

void GameOverMenu::OpenMenu() {
  Menu::OpenMenu();
  // Cleared first, so that a run whose state or buildings are unavailable shows 0% and not the
  // figure left by the previous run.
  completion = 0;
  if (gameStateSO == nullptr || playerStateSO == nullptr) {
    engine::Log::Warning("Game-over menu without the run's state");
  } else {
    const Building* confirmed = playerStateSO->ConfirmedBuilding();
    const Building* last = gameStateSO->currentLastBuilding;
    if (confirmed == nullptr || last == nullptr) {
      engine::Log::Warning("Game-over menu opened before the stage was laid out");
    } else {
      completion = CompletionPercent(confirmed->BuildingIndex(), last->BuildingIndex());
    }
    if (scoreText != nullptr) {
      scoreText->SetText(std::to_string(playerStateSO->currentScore));
    }
  }
  ShowCompletion();
  if (videoAdsHolder != nullptr) {
    // A run that may not revive, or a missing game state, hides the offer from the start. The
    // counter below is still set, but Update then only runs it down with nothing to withdraw.
    videoAdsHolder->SetActive(gameStateSO != nullptr && gameStateSO->canRevive);
  }
  FitPanel();
  // The counter and the ring are refilled together, because the same menu object is opened again
  // after later runs and still holds the values where the last countdown stopped.
  videoAdsCountdownCounter = GameStateSO::REVIVE_COUNTDOWN_TIME_LIMIT;
  if (videoAdsCountdownImage != nullptr) {
    videoAdsCountdownImage->SetFillAmount(1.0f);
  }
  if (resetVideoAdsButton) {
    resetVideoAdsButton();
  }
}

void GameOverMenu::ShowCompletion() {
  if (completionText != nullptr) {
    completionText->SetText(std::to_string(completion) + "% " +
                            StringExtension::Translate("Completed"));
  }
}

// Runs in two phases: while time is left it drains the counter and the ring, and on the first
// frame after that it withdraws the offer. The activeSelf test makes the withdrawal happen once
// per opening, since hiding the holder turns the condition false.
void GameOverMenu::Update() {
  if (videoAdsCountdownCounter > 0.0f) {
    videoAdsCountdownCounter -= time().deltaTime();
    if (videoAdsCountdownImage != nullptr) {
      videoAdsCountdownImage->SetFillAmount(videoAdsCountdownCounter /
                                            GameStateSO::REVIVE_COUNTDOWN_TIME_LIMIT);
    }
  } else if (videoAdsHolder != nullptr && videoAdsHolder->activeSelf()) {
    if (videoAdsCountdownImage != nullptr) {
      // The last draining step can overshoot and leave the counter slightly below zero, so the
      // ring and the counter are both set to exactly zero here.
      videoAdsCountdownImage->SetFillAmount(0.0f);
    }
    videoAdsCountdownCounter = 0.0f;
    videoAdsHolder->SetActive(false);
    FitPanel();
  }
}

void GameOverMenu::FitPanel() {
  if (panel == nullptr || videoAdsHolder == nullptr) {
    return;
  }
  // Without the offer the panel loses its row and keeps its top edge: the buttons move up.
  const float cut = videoAdsHolder->activeSelf() ? 0.0f : OFFER_ROW_HEIGHT;
  // Half of the cut goes into the position because the panel resizes about its centre. Without the
  // offer the height is 1000 - 260 = 740 and y is 120 + 130 = 250, so the top edge stays at 250 +
  // 370 = 620, the same as 120 + 500. The restart button is anchored to the bottom edge and rises
  // with it.
  panel->SetSizeDelta({PANEL_SIZE.x, PANEL_SIZE.y - cut});
  panel->SetAnchoredPosition({PANEL_POSITION.x, PANEL_POSITION.y + cut * 0.5f});
}

void GameOverMenu::OnRestartButtonClick() {
  CloseMenu();
  if (gamePendingEvent != nullptr) {
    gamePendingEvent->Raise();
  }
}

void GameOverMenu::OnShowAdsSuccess() {
  // Both tests matter: the run can be over while the menu is already closed, and the callback can
  // arrive once the state has moved on.
  if (gameStateSO == nullptr || gameStateSO->currentGameState != GameState::GameOver ||
      !gameObject().activeSelf()) {
    engine::Log::Warning("Revive reward ignored: the game-over menu is not open");
    return;
  }
  // Closing before raising also hides the object, so a second report of the same video fails the
  // activeSelf test above.
  CloseMenu();
  if (revivePlayerEvent != nullptr) {
    revivePlayerEvent->Raise();
  }
}

void GameOverMenu::UpdateLocalization() {
  if (titleText != nullptr) {
    titleText->SetText(StringExtension::Translate("Game Over"));
  }
  if (reviveText != nullptr) {
    reviveText->SetText(StringExtension::Translate("Revive"));
  }
  if (restartText != nullptr) {
    restartText->SetText(StringExtension::Translate("Restart"));
  }
  // The percentage line mixes a number with a translated word, so it is rebuilt from the stored
  // completion instead of being translated alone.
  ShowCompletion();
}

GameOverMenu& GameOverMenu::Build(engine::Transform& canvas, const MenuArt& art) {
  GameOverMenu& menu = MenuArt::CreateMenu<GameOverMenu>("GameOverMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();
  // A dim veil over the play field keeps touches off it.
  engine::UiImage& veil =
      engine::UiBuilder::CreateImage("Veil", root, nullptr, Color::FromHex(0x0b1020, 0.55f));
  veil.rectTransform()->StretchToParent();

  engine::UiImage& panel =
      art.Panel("Panel", root, art.panel, {0.5f, 0.5f}, PANEL_POSITION, PANEL_SIZE);
  // Kept for FitPanel, which does nothing until both this and videoAdsHolder are set.
  menu.panel = panel.rectTransform();
  engine::Transform& p = panel.transform();
  menu.titleText =
      &art.Text("TitleText", p, "", 90, {0.5f, 1}, {0, -120}, {780, 120}, Color::FromHex(0xe0413a));
  menu.completionText = &art.Text("CompletionText", p, "0%", 64, {0.5f, 1}, {0, -250}, {780, 90});
  engine::UiImage& scoreBox = art.Panel("ScoreBox", p, art.panelInner, {0.5f, 1}, {0, -380},
                                        {520, 130}, Color::FromHex(0xeef2fa));
  scoreBox.SetRaycastTarget(false);
  art.Icon("StarIcon", scoreBox.transform(), art.iconStar, {0, 0.5f}, {70, 0}, 90);
  menu.scoreText =
      &art.Text("ScoreText", scoreBox.transform(), "0", 72, {0.5f, 0.5f}, {30, 0}, {380, 110});

  // The revive offer: a ring that empties over five seconds around the video button.
  engine::GameObject& holder = MenuArt::Place(engine::UiBuilder::CreateElement("VideoAdsHolder", p),
                                              {0.5f, 1}, {0, -640}, {760, OFFER_ROW_HEIGHT})
                                   .gameObject();
  engine::UiImage& ringBack = art.Icon("VideoAdsCountdownBack", holder.transform(),
                                       art.countdownRing, {0, 0.5f}, {130, 0}, 230);
  ringBack.SetColor(Color::FromHex(0xd5dbe8));
  engine::UiImage& ring = art.Icon("VideoAdsCountdownImage", ringBack.transform(),
                                   art.countdownRing, {0.5f, 0.5f}, {0, 0}, 230);
  ring.SetColor(Color::FromHex(0xff9f1c));
  // The fill amount that Update writes only shows on an image of the Filled type; the grey copy
  // behind it stays whole as the track.
  ring.SetType(engine::UiImage::Type::Filled);
  ring.SetFillMethod(engine::UiImage::FillMethod::Radial360);
  ring.SetFillAmount(1.0f);
  art.Icon("VideoIcon", ringBack.transform(), art.iconVideo, {0.5f, 0.5f}, {0, 0}, 110)
      .SetColor(Color::FromHex(0xff9f1c));
  engine::Button& revive = art.Button("ReviveButton", holder.transform(), art.buttonPrimary, "",
                                      nullptr, {1, 0.5f}, {-230, 0}, {440, 170}, 60);
  // Relies on MenuArt::Button placing the caption as the button's first child; the restart button
  // below is read the same way, although it also has an icon.
  menu.reviveText =
      revive.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::UiText>();
  menu.videoAdsHolder = &holder;
  menu.videoAdsCountdownImage = &ring;
  menu.reviveButton = &revive;

  engine::Button& restart = art.Button("RestartButton", p, art.buttonSecondary, "", art.iconRestart,
                                       {0.5f, 0}, {0, 130}, {560, 170}, 60);
  // The handler holds a reference to the menu, which is sound because the button sits below the
  // menu's own object.
  restart.onClick.Add([&menu] { menu.OnRestartButtonClick(); });
  menu.restartText =
      restart.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::UiText>();
  // The title and the captions were created empty and get their first text here, so this must
  // follow the assignments of the label pointers.
  menu.UpdateLocalization();
  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
