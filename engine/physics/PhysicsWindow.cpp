#include "engine/physics/PhysicsWindow.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

PhysicsWindow::PhysicsWindow() {
  for (std::vector<BodyRecord*>* list : {&active_, &next_, &entering_, &leaving_}) {
    list->reserve(kInitialBodies);
  }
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
  // Every body may take part at once (no window, or a wide one): the lists get room for all
  // while bodies join, so that no step grows them.
  const std::size_t count = byX_.size() + wide_.size() + 1;
  if (next_.capacity() < count) {
    for (std::vector<BodyRecord*>* list : {&active_, &next_, &entering_, &leaving_}) {
      list->reserve(2 * count);
    }
  }
  r.wide = r.radius > WIDE_REACH;
  const Transform& t = r.object->transform();
  const Entry e{r.x, t.worldVersion(), &r, &t};
  if (r.wide) {
    wide_.push_back(e);
  } else {
    byX_.insert(std::upper_bound(byX_.begin(), byX_.end(), r.x, Above<Entry>), e);
  }
}

PhysicsWindow::Entries::iterator PhysicsWindow::Find(const BodyRecord& r) {
  if (r.wide) {
    return std::find_if(wide_.begin(), wide_.end(), [&r](const Entry& e) { return e.body == &r; });
  }
  auto at = std::lower_bound(byX_.begin(), byX_.end(), r.x, Below<Entry>);
  while (at->body != &r) {
    ++at;
  }
  return at;
}

void PhysicsWindow::Remove(BodyRecord& r) {
  (r.wide ? wide_ : byX_).erase(Find(r));
  if (r.inStep) {
    std::erase(active_, &r);
    r.inStep = false;
  }
}

// The body's entry slides to its new place; the ones it passes move up by one.
void PhysicsWindow::Move(BodyRecord& r, float x) {
  const auto from = Find(r);
  r.x = x;
  from->x = x;
  if (r.wide) {
    return;
  }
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

// The new x of a body whose transform code moved, read unless the transform kept its place since
// last read (bodies in the step are kept up to date by the world; reading one is harmless).
std::optional<float> PhysicsWindow::Reread(Entry& e) {
  if (e.transform->worldVersion() == e.seenVersion) {
    return std::nullopt;
  }
  const Pose p = ReadPose(*e.transform);
  e.seenVersion = e.transform->worldVersion();
  if (!std::isfinite(p.position.x) || p.position.x == e.x) {
    return std::nullopt;
  }
  return p.position.x;
}

void PhysicsWindow::RefreshFar() {
  auto reread = [](Entry& e) {
    if (const std::optional<float> x = Reread(e)) {
      e.x = *x;
      e.body->x = *x;
    }
  };
  if (refreshAll_) {
    refreshAll_ = false;
    std::for_each(byX_.begin(), byX_.end(), reread);
    std::sort(byX_.begin(), byX_.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
  } else {
    for (std::size_t n = 0; n < kFarReadsPerStep && n < byX_.size(); ++n) {
      cursor_ = cursor_ + 1 < byX_.size() ? cursor_ + 1 : 0;
      if (const std::optional<float> x = Reread(byX_[cursor_])) {
        Move(*byX_[cursor_].body, *x);
      }
    }
  }
  std::for_each(wide_.begin(), wide_.end(), reread);
}

void PhysicsWindow::Update() {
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
    for (const Entry& e : wide_) {
      if (InWindow(*e.body)) {
        next_.push_back(e.body);
      }
    }
  } else {
    for (const Entries* list : {&byX_, &wide_}) {
      for (const Entry& e : *list) {
        next_.push_back(e.body);
      }
    }
  }
  entering_.clear();
  leaving_.clear();
  for (BodyRecord* r : next_) {
    r->inNext = true;
  }
  for (BodyRecord* r : active_) {
    r->inStep = r->inNext;
    if (!r->inNext) {
      leaving_.push_back(r);
    }
  }
  for (BodyRecord* r : next_) {
    r->inNext = false;
    if (!r->inStep) {
      r->inStep = true;
      entering_.push_back(r);
    }
  }
  std::swap(active_, next_);
}

}  // namespace engine::detail
