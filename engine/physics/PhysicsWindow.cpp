#include "engine/physics/PhysicsWindow.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/physics/BodyRecords.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {

namespace {

// A body moved past more neighbours than this leaves the list to be sorted again before the next
// look-up: small moves keep it in order at once, a long row laid out anew is sorted once.
constexpr std::size_t kNearMove = 8;
// Bodies outside the step whose place is re-read per step, to notice moves made by code.
constexpr std::size_t kFarReadsPerStep = 8;

bool ByX(const BodyRecord* a, const BodyRecord* b) {
  return a->x < b->x;
}

}  // namespace

void PhysicsWindow::Set(float minX, float maxX) {
  if (hasWindow_ && (maxX < min_ || minX > max_)) {
    refreshAll_ = true;
  }
  hasWindow_ = true;
  min_ = minX;
  max_ = maxX;
}

void PhysicsWindow::Add(BodyRecord& r) {
  r.wide = r.radius > WIDE_REACH;
  std::vector<BodyRecord*>& list = r.wide ? wide_ : byX_;
  r.indexSlot = list.size();
  list.push_back(&r);
  if (!r.wide) {
    Move(r, r.x);
  }
}

void PhysicsWindow::Remove(BodyRecord& r) {
  std::vector<BodyRecord*>& list = r.wide ? wide_ : byX_;
  list[r.indexSlot] = list.back();
  list[r.indexSlot]->indexSlot = r.indexSlot;
  list.pop_back();
  if (!r.wide) {
    sorted_ = false;
  }
  if (r.inStep) {
    std::erase(active_, &r);
    r.inStep = false;
  }
}

void PhysicsWindow::Swap(std::size_t a, std::size_t b) {
  std::swap(byX_[a], byX_[b]);
  byX_[a]->indexSlot = a;
  byX_[b]->indexSlot = b;
}

void PhysicsWindow::Move(BodyRecord& r, float x) {
  r.x = x;
  if (r.wide || !sorted_) {
    return;
  }
  std::size_t at = r.indexSlot;
  for (std::size_t n = 0; n < kNearMove && at > 0 && byX_[at - 1]->x > x; ++n, --at) {
    Swap(at, at - 1);
  }
  for (std::size_t n = 0; n < kNearMove && at + 1 < byX_.size() && byX_[at + 1]->x < x; ++n, ++at) {
    Swap(at, at + 1);
  }
  sorted_ = (at == 0 || byX_[at - 1]->x <= x) && (at + 1 == byX_.size() || byX_[at + 1]->x >= x);
}

void PhysicsWindow::SetRadius(BodyRecord& r, float radius) {
  r.radius = radius;
  if (r.placed && r.wide != (radius > WIDE_REACH)) {
    const bool inStep = r.inStep;
    r.inStep = false;  // stays in the step: only its list changes
    Remove(r);
    r.inStep = inStep;
    Add(r);
  }
}

void PhysicsWindow::Sort() {
  std::sort(byX_.begin(), byX_.end(), ByX);
  for (std::size_t i = 0; i < byX_.size(); ++i) {
    byX_[i]->indexSlot = i;
  }
  sorted_ = true;
}

bool PhysicsWindow::InWindow(const BodyRecord& r) const {
  return r.x + r.radius >= min_ && r.x - r.radius <= max_;
}

// Re-reads the place of a body outside the step unless its transform kept it since last read.
void PhysicsWindow::Refresh(BodyRecord& r) {
  const Transform& t = r.object->transform();
  if (t.worldVersion() == r.seenVersion) {
    return;
  }
  const Pose p = ReadPose(t);
  r.seenVersion = t.worldVersion();
  if (std::isfinite(p.position.x)) {
    Move(r, p.position.x);
  }
}

void PhysicsWindow::RefreshFar() {
  auto refreshOutside = [this](BodyRecord* r) {
    if (!r->inStep) {
      Refresh(*r);
    }
  };
  if (refreshAll_) {
    refreshAll_ = false;
    // Moving changes places in the list: a copy keeps every body read once.
    next_ = byX_;
    std::for_each(next_.begin(), next_.end(), refreshOutside);
  } else {
    for (std::size_t n = 0; n < kFarReadsPerStep && n < byX_.size(); ++n) {
      cursor_ = cursor_ + 1 < byX_.size() ? cursor_ + 1 : 0;
      refreshOutside(byX_[cursor_]);
    }
  }
  std::for_each(wide_.begin(), wide_.end(), refreshOutside);
}

void PhysicsWindow::Update(std::vector<BodyRecord*>& entering, std::vector<BodyRecord*>& leaving) {
  next_.clear();
  if (hasWindow_) {
    RefreshFar();
    next_.clear();
    if (!sorted_) {
      Sort();
    }
    const auto first = std::lower_bound(byX_.begin(), byX_.end(), min_ - WIDE_REACH,
                                        [](const BodyRecord* r, float x) { return r->x < x; });
    const auto last = std::upper_bound(first, byX_.end(), max_ + WIDE_REACH,
                                       [](float x, const BodyRecord* r) { return x < r->x; });
    std::copy_if(first, last, std::back_inserter(next_),
                 [this](const BodyRecord* r) { return InWindow(*r); });
    std::copy_if(wide_.begin(), wide_.end(), std::back_inserter(next_),
                 [this](const BodyRecord* r) { return InWindow(*r); });
  } else {
    next_.insert(next_.end(), byX_.begin(), byX_.end());
    next_.insert(next_.end(), wide_.begin(), wide_.end());
  }
  entering.clear();
  leaving.clear();
  for (BodyRecord* r : next_) {
    r->inNext = true;
  }
  for (BodyRecord* r : active_) {
    r->inStep = r->inNext;
    if (!r->inNext) {
      leaving.push_back(r);
    }
  }
  for (BodyRecord* r : next_) {
    r->inNext = false;
    if (!r->inStep) {
      r->inStep = true;
      entering.push_back(r);
    }
  }
  std::swap(active_, next_);
}

}  // namespace engine::detail
