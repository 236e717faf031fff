#pragma once

namespace game {

// The play camera as the game flow sees it: Init snaps the view to its place beside the character
// after the character was placed or revived. The camera-follow component implements it.
class CameraRig {
 public:
  virtual ~CameraRig() = default;

  virtual void Init() = 0;

 protected:
  CameraRig() = default;
  CameraRig(const CameraRig&) = default;
  CameraRig& operator=(const CameraRig&) = default;
};

}  // namespace game
