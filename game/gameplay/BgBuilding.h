#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

// A backdrop piece. After all per-frame work it follows a share of the main camera's horizontal
// motion (followCameraRate: 1 keeps it fixed on screen, 0.5 scrolls it at half the play field's
// speed), or, with a rate of 0, stays fixed on screen and drifts movingRateByTime world units
// every frame. With both 0 it stands still in the world and scrolls with the play field.
//
// Its row may deactivate it while it is out of view; the motion it missed is a function of the
// camera's travel and the frames gone by, so Follow catches it up in one step when it is woken.
class BgBuilding : public engine::Component {
 public:
  // The main camera's x at the last update.
  float cameraLastXPosition = 0.0f;
  // Share of the camera's horizontal motion the piece follows, 0 to 1.
  float followCameraRate = 0.0f;
  // Drift per frame (not per second), -1 to 1; used only when followCameraRate is 0.
  float movingRateByTime = 0.0f;

  // Places the piece at (x, y, 0) and starts following the camera from where it stands. A
  // camera jump later in the same frame (the stage set-up snaps the camera back to the start
  // after the rows were begun) is taken as the starting point rather than as motion.
  void Init(engine::Vector2 position);

  // The world width of the piece's sprite bounds; 0 without a sprite.
  float SpriteWidth() const;

  // How far the piece's sprite reaches from its x, on the side where it reaches further; 0
  // without a sprite.
  float SpriteReach() const;

  // The piece's x once it has followed a camera standing at cameraX in the given frame (this one
  // or an earlier one): where it stands then when it is awake. Before the frame it was placed in,
  // where it was placed.
  float FollowedX(float cameraX, int frame) const;

  // Moves the piece by everything it has not followed yet: the camera's travel since its last
  // move and, for a drifting piece, a drift for each frame since then (one in a normal frame).
  void Follow();

  // Whether two pieces move alike whatever the camera does.
  bool MovesLike(const BgBuilding& other) const;

  void Awake() override;
  void LateUpdate() override;

 private:
  // The step along x that follows a camera standing at cameraX in the given frame, drifting
  // driftFrames times.
  float Motion(float cameraX, int frame, int driftFrames) const;
  void Move(int driftFrames);
  void MoveAlongX(float dx);

  const engine::SpriteRenderer* spriteRenderer_ = nullptr;
  int initFrame_ = -1;
  // The frame of the last move (Init counts); a piece awake every frame drifts once per frame.
  int lastFollowFrame_ = -1;
};

}  // namespace game
