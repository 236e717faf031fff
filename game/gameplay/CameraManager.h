#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/gameplay/CameraRig.h"

namespace engine {
class Transform;
}

namespace game {

class GameEvent;
class GameStateSO;

// Moves the play camera (its own scene object, which carries the main camera) along x only.
// During a run it keeps the followed character camX units right of the view's left edge:
// when the character is ahead of that place the camera catches up at followingSpeed, otherwise
// it drifts right at movingDistancePerSec so a waiting character slides toward the left edge.
// A change of screen size keeps the view's left edge where it was and is announced on
// resolutionChangedEvent. While the character is hidden the camera does nothing at all.
class CameraManager : public engine::Component, public CameraRig {
 public:
  GameStateSO* gameStateSO = nullptr;
  GameEvent* resolutionChangedEvent = nullptr;
  // The followed object: the character.
  engine::Transform* followTransform = nullptr;
  // Drift speed in world units per second while the character is not ahead.
  float movingDistancePerSec = 0.75f;
  // Catch-up rate in world units per second.
  float followingSpeed = 100.0f;

  // Snaps the camera to its place beside the character; the game flow calls it after placing
  // or reviving the character.
  void Init() override;
  // The follow step of a run: catch up when the character is ahead, drift otherwise.
  void FollowPlayer();
  // One step of the running catch-up toward the target.
  void FollowingSlerp();

  // Measures the view from the main camera and the screen.
  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;

  float ViewWidth() const { return width; }
  float ViewHeight() const { return height; }
  // Where the camera stands when the character is camX units right of the view's left edge.
  engine::Vector3 TargetPosition() const;
  bool IsCatchingUp() const { return startTime != 0.0f; }

 private:
  // Reads the view's height from the main camera and its width from the screen. False, and the
  // view stays unmeasured, without a camera or while the screen has no area.
  bool MeasureView();
  // The screen-size watch; a screen without area is ignored until it has one again.
  void WatchScreenSize();

  float camX = 5.5f;
  float camY = 1.0f;
  float startTime = 0.0f;
  engine::Vector3 startSlerpPosition;
  engine::Vector3 furthestCameraPosition;
  engine::Vector2 resolution;
  float height = 0.0f;
  float width = 0.0f;
  bool viewMeasured = false;
  bool warnedNoCamera = false;
  bool warnedEmptyScreen = false;
};

}  // namespace game
