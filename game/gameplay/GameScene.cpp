/*
 * Moves a run between Pending, InGame and GameOver by writing the shared game state, then tells
 * the menus, character, camera and save channel. Without gameStateSO a transition logs an error
 * and does nothing; a null in the other pointers skips just the step that needs it. The state is
 * written before the character is called, because its Idle reads it.
 */
#include "game/gameplay/GameScene.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/GameEvent.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringVariable.h"
#include "game/core/Vector2BoolIntGameEvent.h"
#include "game/gameplay/CameraRig.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/gameplay/UserRecordStore.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"

namespace game {
namespace {

// Gold never wraps, whatever a stored record holds.
std::int64_t AddGold(std::int64_t gold, int score) {
  // Tested by subtraction because gold + score could itself overflow. With gold at max - 5 and a
  // score of 10, gold exceeds max - 10, so the result is max.
  if (score > 0 && gold > std::numeric_limits<std::int64_t>::max() - score) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (score < 0 && gold < std::numeric_limits<std::int64_t>::min() - score) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return gold + score;
}

}  // namespace

void GameScene::Init() {
  GamePending();
}

void GameScene::GamePending() {
  if (gameStateSO == nullptr) {
    engine::Log::Error("GameScene without its game state");
    return;
  }
  // Pending must stand before playerController->Init below: that ends in Idle, which can complete
  // a level only while InGame.
  gameStateSO->currentGameState = GameState::Pending;
  OpenMenu(startMenuID);
  CloseMenu(levelMenuID);
  if (playerController != nullptr) {
    playerController->Reset();
  }
  // A reference, so the corrected stage goes back into the shared state, where
  // PlayerController::Init reads it.
  int& stage = gameStateSO->currentStage;
  if (!LevelCollectionSO::CheckStage(stage, "current stage")) {
    stage = stage < 0 ? 0 : LevelCollectionSO::MAX_STAGE;
  }
  if (LevelSO* level =
          levelCollectionSO != nullptr ? levelCollectionSO->GetCurrentLevelSO(stage) : nullptr) {
    level->SetThemeAndInfinityLevel(stage);
  } else {
    engine::Log::Error("No level for stage " + std::to_string(stage));
  }
  if (gamePrepareStartEvent != nullptr) {
    gamePrepareStartEvent->Raise();
  }
  // Init reads firstBuilding from the shared state, so it runs after the prepare event, once the
  // stage has been announced.
  if (playerController != nullptr) {
    playerController->Init();
  }
  if (cameraManager != nullptr) {
    cameraManager->Init();
  }
}

void GameScene::GameStart() {
  if (gameStateSO == nullptr) {
    engine::Log::Error("GameScene without its game state");
    return;
  }
  OpenMenu(inGameUiID);
  gameStateSO->canRevive = true;
  gameStateSO->currentGameState = GameState::InGame;
  // Stands in for a finger press: the true flag makes PlayerController::OnMouseDownEvent start a
  // charge, and that handler ignores the position and finger id.
  if (mouseDownEvent != nullptr) {
    const engine::Vector3 p = transform().position();
    mouseDownEvent->Raise({p.x, p.y}, true, 0);
  }
}

void GameScene::GameOver() {
  if (gameStateSO == nullptr) {
    engine::Log::Error("GameScene without its game state");
    return;
  }
  gameStateSO->currentGameState = GameState::GameOver;
  CloseMenu(inGameUiID);
  CloseMenu(levelCompleteMenuID);
  OpenMenu(gameOverMenuID);
}

void GameScene::RevivePlayer() {
  if (gameStateSO == nullptr) {
    engine::Log::Error("GameScene without its game state");
    return;
  }
  gameStateSO->currentGameState = GameState::InGame;
  // GameOver leaves this flag alone, so a second death in the same run offers no revive.
  gameStateSO->canRevive = false;
  CloseMenu(gameOverMenuID);
  OpenMenu(inGameUiID);
  if (playerController != nullptr) {
    playerController->Revive();
  }
  if (cameraManager != nullptr) {
    cameraManager->Init();
  }
}

void GameScene::LevelComplete() {
  if (gameStateSO == nullptr) {
    engine::Log::Error("GameScene without its game state");
    return;
  }
  // Idle raises its level-complete event only while InGame, so leaving that state keeps a later
  // Idle from raising it again.
  gameStateSO->currentGameState = GameState::Pending;
  if (playerPrefSO != nullptr) {
    protocol::UserModel& user = playerPrefSO->userModel();
    user.gold = AddGold(user.gold, playerStateSO != nullptr ? playerStateSO->currentScore : 0);
    // With stage 4 unlocked, completing stage 4 unlocks 5, while replaying stage 2 changes
    // nothing.
    if (gameStateSO->currentStage == user.unlocked_stage &&
        user.unlocked_stage < LevelCollectionSO::MAX_STAGE) {
      ++user.unlocked_stage;
    }
    playerPrefSO->SaveUserInPlayerPref();
  } else {
    engine::Log::Error("GameScene without the preference store: the level is not booked");
  }
  // Raised after the record changed, so a response that reads it finds the new gold and stage.
  if (networkSaveMeEvent != nullptr) {
    networkSaveMeEvent->Raise(true);
  }
  CloseMenu(inGameUiID);
  OpenMenu(levelCompleteMenuID);
}

void GameScene::OpenMenu(const StringVariable* id) const {
  if (openMenuEvent != nullptr && id != nullptr) {
    openMenuEvent->Raise(id->Value);
  }
}

void GameScene::CloseMenu(const StringVariable* id) const {
  if (closeMenuEvent != nullptr && id != nullptr) {
    closeMenuEvent->Raise(id->Value);
  }
}

}  // namespace game
