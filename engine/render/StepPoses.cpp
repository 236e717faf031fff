/*
 * Keeps one record per stepped transform with its last two local positions. A step calls Track for
 * what it moved and then EndStep; a drawn frame calls Apply, reads positions, and calls Restore.
 * Both sides share the records, and a transform found away from its recorded pose loses its blend.
 */
#include "engine/render/StepPoses.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Sized for a busy screen, so that steady play never grows the list.
constexpr std::size_t kInitialRecords = 64;

Vector3 Blend(Vector3 from, Vector3 to, float fraction) {
  return from + (to - from) * fraction;
}

}  // namespace

StepPoses::StepPoses() {
  records_.reserve(kInitialRecords);
}

// Tries the record after the last one found, which hits at once when steps track in a steady
// order, and otherwise scans the whole list.
StepPoses::Record* StepPoses::Find(const Transform& transform) {
  if (next_ < records_.size() && records_[next_].transform == &transform) {
    return &records_[next_++];
  }
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].transform == &transform) {
      next_ = i + 1;
      return &records_[i];
    }
  }
  return nullptr;
}

void StepPoses::Track(Transform& transform) {
  const Vector3 local = transform.localPosition();
  Record* r = Find(transform);
  if (r == nullptr) {
    records_.push_back({&transform, transform.parent(), local, local, true, false});
    next_ = records_.size();
    return;
  }
  // Only the first Track of a step shifts the poses: after steps to x 1 and x 2, previous is 1 and
  // current 2, and tracking again at 3 leaves previous at 1. Under a new parent the old local
  // position means another place, so both poses become the new one.
  if (!r->tracked) {
    r->previous = r->parent == transform.parent() ? r->current : local;
  }
  r->current = local;
  r->parent = transform.parent();
  r->tracked = true;
}

void StepPoses::Forget(const Transform& transform) {
  std::erase_if(records_, [&](const Record& r) { return r.transform == &transform; });
  next_ = 0;
}

void StepPoses::EndStep() {
  std::erase_if(records_, [](const Record& r) { return !r.tracked; });
  for (Record& r : records_) {
    r.tracked = false;
  }
  next_ = 0;
}

bool StepPoses::StillStepped(Record& r) {
  const Transform& t = *r.transform;
  if (t.localPosition() == r.current && t.parent() == r.parent) {
    return true;
  }
  // Moved by code after the step: from now on it is drawn where it stands, and the next step
  // blends from there.
  r.current = t.localPosition();
  r.previous = r.current;
  r.parent = t.parent();
  return false;
}

void StepPoses::Apply(float fraction) {
  if (applied_) {
    return;
  }
  applied_ = true;
  for (Record& r : records_) {
    // StillStepped runs first because it also resets a snapped record, leaving nothing to blend.
    r.applied = StillStepped(r) && r.previous != r.current;
    if (r.applied) {
      r.transform->SetLocalPosition(Blend(r.previous, r.current, fraction));
    }
  }
}

void StepPoses::NoteSnaps() {
  for (Record& r : records_) {
    StillStepped(r);
  }
}

void StepPoses::Restore() {
  if (!applied_) {
    return;
  }
  applied_ = false;
  for (Record& r : records_) {
    if (r.applied) {
      r.transform->SetLocalPosition(r.current);
      r.applied = false;
    }
  }
}

Vector3 StepPoses::DrawnPosition(const Transform& transform, float fraction) {
  // A free transform (the camera, a body in flight) needs no other blend than its own.
  if (transform.parent() == nullptr) {
    Record* r = Find(transform);
    return r != nullptr && StillStepped(*r) ? Blend(r->previous, r->current, fraction)
                                            : transform.localPosition();
  }
  // When the poses are already applied they stay so, as the outer caller restores them.
  const bool wasApplied = applied_;
  Apply(fraction);
  const Vector3 drawn = transform.position();
  if (!wasApplied) {
    Restore();
  }
  return drawn;
}

}  // namespace engine
