#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// The local positions that the last two physics steps gave the objects they move (bodies, a
// camera that follows them), so that a frame drawn between two steps shows them that part of the
// way from the older pose to the newer one instead of standing still for a whole step. The game
// keeps reading the stepped pose: the blended one is put in place only while the world is drawn
// (Apply, then Restore). Moving local positions keeps the hierarchy right: a rider follows its
// roof's blend. Rotation and scale are drawn as stepped.
class StepPoses {
 public:
  StepPoses();

  // In a physics step, after the transform's move of that step. A transform given a new parent
  // since the step before is not blended across the change.
  void Track(Transform& transform);
  // The transform is going away or no longer moved by the steps.
  void Forget(const Transform& transform);
  // Ends a step: a transform that was not tracked in it is drawn as it stands.
  void EndStep();

  // Puts every tracked transform that still stands where the last step left it `fraction` of
  // the way from its pose of the step before to that one; one moved since (a snap by code) is
  // drawn where it is. Restore puts the stepped poses back.
  void Apply(float fraction);
  void Restore();
  // The same look for snaps without drawing, on frames that are not drawn.
  void NoteSnaps();

  // The world position the transform is drawn at with that fraction.
  Vector3 DrawnPosition(const Transform& transform, float fraction);

 private:
  struct Record {
    Transform* transform = nullptr;
    const Transform* parent = nullptr;
    Vector3 previous;  // local position after the step before the last
    Vector3 current;   // local position after the last step
    bool tracked = false;
    bool applied = false;
  };

  Record* Find(const Transform& transform);
  // Whether the record's transform stands where the last step left it; a snap since then ends
  // its blend.
  static bool StillStepped(Record& r);

  std::vector<Record> records_;
  // Where the next Track looks first: steps track the same transforms in the same order.
  std::size_t next_ = 0;
  bool applied_ = false;
};

}  // namespace engine
