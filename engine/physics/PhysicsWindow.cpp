#include "engine/physics/PhysicsWindow.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/physics/BodyRecords.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {

namespace {

// Bodies outside the step whose place is re-read per step, to notice moves made by code.
constexpr std::size_t kFarReadsPerStep = 8;
// Sized for a busy screen, so that steady play does not grow the lists a step at a time.
constexpr std::size_t kInitialBodies = 64;

bool Below(const auto& entry, float x) {
  return entry.x < x;
}

bool Above(float x, const auto& entry) {
  return x < entry.x;
}

// The new x of a body outside the step that code moved, read unless its transform kept its
// place since last read.
std::optional<float> Reread(BodyRecord& r) {
  const Transform& t = r.object->transform();
  if (r.inStep || t.worldVersion() == r.seenVersion) {
    return std::nullopt;
  }
  const Pose p = ReadPose(t);
  r.seenVersion = t.worldVersion();
  if (!std::isfinite(p.position.x) || p.position.x == r.x) {
    return std::nullopt;
  }
  return p.position.x;
}

}  // namespace

PhysicsWindow::PhysicsWindow() {
  active_.reserve(kInitialBodies);
  next_.reserve(kInitialBodies);
}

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
  if (r.wide) {
    wide_.push_back(&r);
  } else {
    byX_.insert(std::upper_bound(byX_.begin(), byX_.end(), r.x, Above<Entry>), {r.x, &r});
  }
}

PhysicsWindow::Entries::iterator PhysicsWindow::Find(const BodyRecord& r) {
  auto at = std::lower_bound(byX_.begin(), byX_.end(), r.x, Below<Entry>);
  while (at->body != &r) {
    ++at;
  }
  return at;
}

void PhysicsWindow::Remove(BodyRecord& r) {
  if (r.wide) {
    std::erase(wide_, &r);
  } else {
    byX_.erase(Find(r));
  }
  if (r.inStep) {
    std::erase(active_, &r);
    r.inStep = false;
  }
}

// The body's entry slides to its new place; the ones it passes move up by one.
void PhysicsWindow::Move(BodyRecord& r, float x) {
  if (r.wide) {
    r.x = x;
    return;
  }
  const auto from = Find(r);
  r.x = x;
  from->x = x;
  if (from + 1 != byX_.end() && (from + 1)->x < x) {
    std::rotate(from, from + 1, std::upper_bound(from + 1, byX_.end(), x, Above<Entry>));
  } else if (from != byX_.begin() && (from - 1)->x > x) {
    std::rotate(std::upper_bound(byX_.begin(), from, x, Above<Entry>), from, from + 1);
  }
}

void PhysicsWindow::SetRadius(BodyRecord& r, float radius) {
  if (!r.placed || r.wide == (radius > WIDE_REACH)) {
    r.radius = radius;
    return;
  }
  // Only its list changes: it stays in the step if it is in it.
  const bool inStep = r.inStep;
  r.inStep = false;
  Remove(r);
  r.radius = radius;
  Add(r);
  r.inStep = inStep;
}

bool PhysicsWindow::InWindow(const BodyRecord& r) const {
  return r.x + r.radius >= min_ && r.x - r.radius <= max_;
}

void PhysicsWindow::RefreshFar() {
  if (refreshAll_) {
    refreshAll_ = false;
    for (Entry& e : byX_) {
      if (const std::optional<float> x = Reread(*e.body)) {
        e.x = *x;
        e.body->x = *x;
      }
    }
    std::sort(byX_.begin(), byX_.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
  } else {
    for (std::size_t n = 0; n < kFarReadsPerStep && n < byX_.size(); ++n) {
      cursor_ = cursor_ + 1 < byX_.size() ? cursor_ + 1 : 0;
      BodyRecord& r = *byX_[cursor_].body;
      if (const std::optional<float> x = Reread(r)) {
        Move(r, *x);
      }
    }
  }
  for (BodyRecord* r : wide_) {
    if (const std::optional<float> x = Reread(*r)) {
      r->x = *x;
    }
  }
}

void PhysicsWindow::Update(std::vector<BodyRecord*>& entering, std::vector<BodyRecord*>& leaving) {
  next_.clear();
  if (hasWindow_) {
    RefreshFar();
    const auto first = std::lower_bound(byX_.begin(), byX_.end(), min_ - WIDE_REACH, Below<Entry>);
    const auto last = std::upper_bound(first, byX_.end(), max_ + WIDE_REACH, Above<Entry>);
    for (auto e = first; e != last; ++e) {
      if (InWindow(*e->body)) {
        next_.push_back(e->body);
      }
    }
    std::copy_if(wide_.begin(), wide_.end(), std::back_inserter(next_),
                 [this](const BodyRecord* r) { return InWindow(*r); });
  } else {
    for (const Entry& e : byX_) {
      next_.push_back(e.body);
    }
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
