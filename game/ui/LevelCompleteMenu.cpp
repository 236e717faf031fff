/*
 * Shows the score and reward of a finished level and advances the run to the next stage when it
 * closes. OpenMenu decides whether this completion leads to the review prompt; if so, canClose
 * stays false until the routine ShowAskReviewMenu has waited and is about to open that prompt over
 * this menu. CloseMenu checks that flag before it does anything, so the stage number and
 * gamePendingEvent are untouched while the lock holds.
 */
#include "game/ui/LevelCompleteMenu.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/core/GameUtil.h"
#include "game/data/PlayerPrefSO.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/ui/StartMenu.h"
#include "game/ui/localization/StringExtension.h"

namespace game {

using engine::Color;

bool LevelCompleteMenu::ShouldAskToReview(int unlockedStage, int currentStage,
                                          bool canAskToReview) {
  // The stage before the unlocked one must be the one just played, so the unlocked stage has to be
  // saved before this menu opens. Unlocked 6 with current 5 asks; replaying stage 2 with 6
  // unlocked does not, since 6 is not 3. Zero needs its own test because 0 % 3 is also 0.
  return unlockedStage > 0 && unlockedStage % 3 == 0 && unlockedStage == currentStage + 1 &&
         canAskToReview;
}

void LevelCompleteMenu::OpenMenu() {
  Menu::OpenMenu();
  if (playerStateSO != nullptr) {
    const std::string score = GameUtil::FormatDouble(playerStateSO->currentScore);
    if (scoreText != nullptr) {
      scoreText->SetText(score);
    }
    if (rewardText != nullptr) {
      // The reward is the score itself, shown with a plus sign.
      rewardText->SetText(StringExtension::Format("+{0}", score));
    }
  }
  if (playerPrefSO != nullptr && gameStateSO != nullptr &&
      ShouldAskToReview(playerPrefSO->userModel().unlocked_stage, gameStateSO->currentStage,
                        playerPrefSO->CanAskToReview())) {
    // Locked before the routine is started, so the lock does not depend on when the routine takes
    // its first step.
    canClose = false;
    StartRoutine(ShowAskReviewMenu());
  } else {
    // Set explicitly, so a lock left over from an earlier opening cannot carry into this one.
    canClose = true;
  }
}

engine::Routine LevelCompleteMenu::ShowAskReviewMenu() {
  canClose = false;
  co_await engine::WaitForSeconds{1.0f};
  // Unlocked before the prompt opens, so this menu can be closed once the player returns to it.
  canClose = true;
  OpenAnotherMenu(askReviewMenuID);
}

void LevelCompleteMenu::CloseMenu() {
  if (!canClose) {
    return;
  }
  Menu::CloseMenu();
  if (gameStateSO != nullptr) {
    // The stage moves on before the event is raised, so whoever answers the event already sees the
    // new stage.
    gameStateSO->currentStage += 1;
  }
  if (gamePendingEvent != nullptr) {
    gamePendingEvent->Raise();
  }
}

void LevelCompleteMenu::UpdateLocalization() {
  if (titleText != nullptr) {
    titleText->SetText(StringExtension::Translate("Level Complete"));
  }
  if (nextText != nullptr) {
    nextText->SetText(StringExtension::Translate("Next"));
  }
}

LevelCompleteMenu& LevelCompleteMenu::Build(engine::Transform& canvas, const MenuArt& art) {
  LevelCompleteMenu& menu = MenuArt::CreateMenu<LevelCompleteMenu>("LevelCompleteMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();
  engine::UiImage& veil =
      engine::UiBuilder::CreateImage("Veil", root, nullptr, Color::FromHex(0x0b1020, 0.55f));
  veil.rectTransform()->StretchToParent();

  engine::UiImage& panel = art.Panel("Panel", root, art.panel, {0.5f, 0.5f}, {0, 100}, {860, 960});
  engine::Transform& p = panel.transform();
  // Three stars over the title.
  for (int i = 0; i < 3; ++i) {
    // Gives x of -190, 0 and 190; the middle star is larger and sits 40 units higher than its
    // neighbours.
    const float x = (static_cast<float>(i) - 1.0f) * 190.0f;
    const float y = i == 1 ? 60.0f : 20.0f;
    art.Icon("Star " + std::to_string(i + 1), p, art.iconStar, {0.5f, 1}, {x, y},
             i == 1 ? 220.0f : 170.0f);
  }
  menu.titleText =
      &art.Text("TitleText", p, "", 84, {0.5f, 1}, {0, -190}, {800, 120}, Color::FromHex(0x2a9d8f));
  engine::UiImage& scoreBox = art.Panel("ScoreBox", p, art.panelInner, {0.5f, 1}, {0, -350},
                                        {560, 140}, Color::FromHex(0xeef2fa));
  scoreBox.SetRaycastTarget(false);
  art.Icon("StarIcon", scoreBox.transform(), art.iconStar, {0, 0.5f}, {75, 0}, 90);
  menu.scoreText =
      &art.Text("ScoreText", scoreBox.transform(), "0", 76, {0.5f, 0.5f}, {35, 0}, {420, 120});
  engine::UiImage& rewardBox = art.Panel("RewardBox", p, art.panelInner, {0.5f, 1}, {0, -520},
                                         {560, 140}, Color::FromHex(0x1d3557, 0.85f));
  rewardBox.SetRaycastTarget(false);
  art.Icon("CoinIcon", rewardBox.transform(), art.iconCoin, {0, 0.5f}, {75, 0}, 96);
  menu.rewardText = &art.Text("RewardText", rewardBox.transform(), "+0", 76, {0.5f, 0.5f}, {35, 0},
                              {420, 120}, MenuArt::GOLD);

  engine::Button& next = art.Button("NextButton", p, art.buttonPrimary, "", art.iconPlay, {0.5f, 0},
                                    {0, 150}, {560, 180}, 64);
  // The tap goes through the lock in CloseMenu, so during the wait it has no effect.
  next.onClick.Add([&menu] { menu.CloseMenu(); });
  menu.nextText =
      next.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::UiText>();
  menu.UpdateLocalization();
  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
