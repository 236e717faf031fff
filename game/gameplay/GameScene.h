#pragma once

#include "engine/scene/Component.h"

namespace game {

class BoolGameEvent;
class CameraRig;
class GameEvent;
class GameStateSO;
class LevelCollectionSO;
class PlayerController;
class PlayerStateSO;
class StringGameEvent;
class StringVariable;
class UserRecordStore;
class Vector2BoolIntGameEvent;

// The run's state machine: lays out a stage behind the start menu (Pending), begins a run
// (InGame), ends it on the ground (GameOver), revives once per run, and books a completed level
// into the user record. Each operation answers a channel; it opens and closes the play menus by
// raising the menu channels with menu ids. Init is wired to run once at start-up, after the menus
// registered and the level collection was initialised.
class GameScene : public engine::Component {
 public:
  GameStateSO* gameStateSO = nullptr;
  // The preference store holding the local user record.
  UserRecordStore* playerPrefSO = nullptr;
  PlayerStateSO* playerStateSO = nullptr;
  LevelCollectionSO* levelCollectionSO = nullptr;
  StringVariable* inGameUiID = nullptr;
  StringVariable* gameOverMenuID = nullptr;
  StringVariable* startMenuID = nullptr;
  StringVariable* levelCompleteMenuID = nullptr;
  StringVariable* levelMenuID = nullptr;
  StringGameEvent* openMenuEvent = nullptr;
  StringGameEvent* closeMenuEvent = nullptr;
  BoolGameEvent* networkSaveMeEvent = nullptr;
  GameEvent* gamePrepareStartEvent = nullptr;
  Vector2BoolIntGameEvent* mouseDownEvent = nullptr;
  PlayerController* playerController = nullptr;
  CameraRig* cameraManager = nullptr;

  void Init();
  // Lays out the current stage and waits for the start. A stage outside
  // [0, LevelCollectionSO::MAX_STAGE] is logged and replaced by the nearest one inside.
  void GamePending();
  // Opens the in-play display, allows one revive, and starts charging the first jump.
  void GameStart();
  void GameOver();
  // Continues the run from the last roof the character rested on.
  void RevivePlayer();
  // Adds the score to the gold, unlocks the next stage if this was the highest (never past
  // LevelCollectionSO::MAX_STAGE), saves on the device and in the background on the server.
  void LevelComplete();

 private:
  void OpenMenu(const StringVariable* id) const;
  void CloseMenu(const StringVariable* id) const;
};

}  // namespace game
