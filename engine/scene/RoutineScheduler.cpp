/*
 * Runs coroutine routines from a list of entries, each pairing a frame with its owner and a
 * lifetime. Start resumes a routine at once up to its first wait, and Step later resumes those
 * whose wait is over. Finishing or stopping only ends the lifetime; Compact destroys the frames
 * afterwards.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Runs inside the coroutine's own handler, so the bare throw has an exception to rethrow. As
// nothing escapes, the routine counts as done and Resume still lowers running_.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an error: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown error");
  }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Seconds;
  // Counted from the moment of the wait: 0.4 s awaited at 2.0 gives 2.4, so a frame at 2.35 passes
  // it by and one at 2.45 resumes it.
  p.wakeTime = (p.scheduler != nullptr ? p.scheduler->Now() : 0.0) + static_cast<double>(seconds);
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    if (e.handle) {
      e.handle.destroy();
    }
  }
}

double RoutineScheduler::Now() const {
  return static_cast<double>(time_.time());
}

RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) {
    return {};
  }
  handle.promise().scheduler = this;
  // Stamped with the current frame, so a Step in this same frame skips the new routine.
  entries_.push_back({owner, handle, time_.frameCount(), Lifetime()});
  // Resume through the index: the routine may start others, which grows the list.
  const std::size_t index = entries_.size() - 1;
  const RoutineHandle started{entries_[index].life.token()};
  Resume(entries_[index]);
  Compact();
  return started;
}

bool RoutineScheduler::Resume(Entry& entry) {
  ++running_;
  Routine::Handle handle = entry.handle;
  // Cleared first because the awaiter reached during resume sets the next wait.
  handle.promise().wait = Routine::promise_type::Wait::None;
  handle.resume();
  --running_;
  // The entry may have moved while the routine ran; find it again by id.
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.handle == handle; });
  if (it != entries_.end() && handle.done()) {
    it->life.End();
  }
  return true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  for (Entry& e : entries_) {
    if (e.life.Made(handle.token)) {
      // A routine that stops itself runs on to its next suspension; its frame goes later.
      e.life.End();
    }
  }
  Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (Entry& e : entries_) {
    if (e.owner == owner) {
      e.life.End();
    }
  }
  Compact();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
  return static_cast<bool>(handle);
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const Entry& e) { return !e.life.ended(); }));
}

void RoutineScheduler::Step() {
  ++stepping_;
  const int frame = time_.frameCount();
  const double now = Now();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // Also skips routines started during this loop, which the growing list brings into reach.
    if (e.life.ended() || e.lastFrame >= frame) {
      continue;
    }
    auto& promise = e.handle.promise();
    bool ready = true;
    switch (promise.wait) {
      case Routine::promise_type::Wait::None:
      case Routine::promise_type::Wait::NextFrame:
        break;
      case Routine::promise_type::Wait::Seconds:
        ready = now >= promise.wakeTime;
        break;
      case Routine::promise_type::Wait::Until:
        ready = !promise.until || promise.until();
        break;
    }
    if (ready) {
      // Indexed afresh, since the predicate may have grown the list and left e dangling.
      entries_[i].lastFrame = frame;
      Resume(entries_[i]);
    }
  }
  --stepping_;
  Compact();
}

void RoutineScheduler::Compact() {
  // A routine is never destroyed while its own code runs: only drop finished frames once no
  // routine is on the stack.
  if (stepping_ > 0 || running_ > 0) {
    return;
  }
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
    if (e.life.ended()) {
      e.handle.destroy();
      return true;
    }
    return false;
  });
  entries_.erase(it, entries_.end());
}

}  // namespace engine
