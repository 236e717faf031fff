#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/render/AnimationCurve.h"

namespace engine {

class GameObject;
class Sprite;

// The local transform values a clip can animate.
enum class AnimatedProperty { PositionX, PositionY, Rotation, ScaleX, ScaleY };

struct SpriteKeyframe {
  float time = 0.0f;
  const Sprite* sprite = nullptr;
};

// Keyed motion of an object tree: transform curves and sprite frames, each bound to an object by
// its path below the animated root ("" is the root itself, "Body/Head" a grandchild). Only the
// properties that are keyed are written.
class AnimationClip : public DataAsset {
 public:
  // Seconds; without an explicit length, the time of the last key.
  float length() const;
  void SetLength(float seconds) { length_ = seconds; }
  bool looping() const { return looping_; }
  void SetLooping(bool loop) { looping_ = loop; }

  void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
  // Each frame shows from its time until the next frame's.
  void SetSpriteFrames(std::string path, std::vector<SpriteKeyframe> frames);

  // Poses the tree at time seconds into the clip (wrapped when looping, held at the end
  // otherwise). Objects missing from the tree are skipped.
  void Sample(GameObject& root, float time) const;

 private:
  struct CurveBinding {
    std::string path;
    AnimatedProperty property;
    AnimationCurve curve;
  };
  struct SpriteTrack {
    std::string path;
    std::vector<SpriteKeyframe> frames;
  };

  std::vector<CurveBinding> curves_;
  std::vector<SpriteTrack> spriteTracks_;
  float length_ = -1.0f;
  bool looping_ = false;
};

}  // namespace engine
